<?xml version="1.0" encoding="UTF-8"?>
<!-- The hidden gear: a collectible the water must wash free. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/collectible_ring.xml" pos="0 0" angle="0" gridSize="2.5 2.5" isBackground="true"/>
    <Sprite filename="/Zelvo/Sprites/Objects/collectible_gear.xml" pos="0 0" angle="0" gridSize="2 2" isBackground="true"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="collectible"/>
  </DefaultProperties>
</InteractiveObject>

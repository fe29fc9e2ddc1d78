<?xml version="1.0" encoding="UTF-8"?>
<!-- A flip switch: the first particle in its cup turns it on for good. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.5 -1.5"/>
      <Point pos="-1.5 1.5"/>
      <Point pos="1.5 1.5"/>
      <Point pos="1.5 -1.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/switch.xml" pos="0 0" angle="0" gridSize="3 3"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="switch"/>
    <Property name="SwitchType" value="flip"/>
    <Property name="SpoutCollisionIndex" value="0"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A rotate switch: on while fluid keeps hitting it. -->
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
    <Property name="SwitchType" value="rotate"/>
    <Property name="SpoutCollisionIndex" value="0"/>
  </DefaultProperties>
</InteractiveObject>

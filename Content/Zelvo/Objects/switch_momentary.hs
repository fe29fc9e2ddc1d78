<?xml version="1.0" encoding="UTF-8"?>
<!-- A momentary switch with three buttons along its top. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-3 -1"/>
      <Point pos="-3 1"/>
      <Point pos="3 1"/>
      <Point pos="3 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/switch.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/switch_button.xml" pos="-2 4" angle="0" gridSize="1 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/switch_button.xml" pos="0 4" angle="0" gridSize="1 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/switch_button.xml" pos="2 4" angle="0" gridSize="1 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="switch"/>
    <Property name="SwitchType" value="momentary"/>
    <Property name="SpoutCollisionIndex" value="0"/>
    <Property name="Button0" value="1"/>
    <Property name="Button1" value="2"/>
    <Property name="Button2" value="3"/>
  </DefaultProperties>
</InteractiveObject>

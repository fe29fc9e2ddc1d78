<?xml version="1.0" encoding="UTF-8"?>
<!-- A motor: its gear (sprite 1) lights while it runs and its wheel (sprite 2) turns a quarter at a
     time, with the motor loop. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -2"/>
      <Point pos="-2 2"/>
      <Point pos="2 2"/>
      <Point pos="2 -2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/motor.xml" pos="0 0" angle="0" gridSize="4 4"/>
    <Sprite filename="/Zelvo/Sprites/Objects/gear.xml" pos="-1 1" angle="0" gridSize="1 1" drawLayer="front"/>
    <Sprite filename="/Zelvo/Sprites/Objects/wheel.xml" pos="1 -1" angle="0" gridSize="1.5 1.5" drawLayer="front"/>
  </Sprites>
  <DefaultProperties>
    <Property name="GearIndex" value="1"/>
    <Property name="BgRotateIndex" value="2"/>
  </DefaultProperties>
</InteractiveObject>

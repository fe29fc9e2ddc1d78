<?xml version="1.0" encoding="UTF-8"?>
<!-- A fan: its blades run up and down with its vacuum behind a housing as large as its body, and
     its gear turns while it blows. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.5 -1"/>
      <Point pos="-1.5 1"/>
      <Point pos="1.5 1"/>
      <Point pos="1.5 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/fan_housing.xml" pos="0 0" angle="0" gridSize="3 2"/>
    <Sprite filename="/Zelvo/Sprites/Objects/gear.xml" pos="1 0" angle="0" gridSize="1 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/fan_blade.xml" pos="0 0" angle="0" gridSize="2 2" isBackground="true"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="fan"/>
    <Property name="FanType" value="fan"/>
    <Property name="Gears" value="1"/>
    <Property name="Fans" value="0"/>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumBlows" value="1"/>
    <Property name="VacuumMaxD" value="8"/>
    <Property name="VacuumCenterOffsetA" value="0 -0.8"/>
    <Property name="VacuumCenterOffsetB" value="0 0.8"/>
  </DefaultProperties>
</InteractiveObject>

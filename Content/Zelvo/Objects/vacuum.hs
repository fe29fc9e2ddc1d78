<?xml version="1.0" encoding="UTF-8"?>
<!-- A vacuum that pulls water into its mouth from a cone in front of it (to the right). -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1"/>
      <Point pos="-2 1"/>
      <Point pos="0 1"/>
      <Point pos="0 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/vacuum.xml" pos="-1 0" angle="0" gridSize="2 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumMaxD" value="8"/>
    <Property name="VacuumCenterOffsetA" value="0 -0.8"/>
    <Property name="VacuumCenterOffsetB" value="0 0.8"/>
  </DefaultProperties>
</InteractiveObject>

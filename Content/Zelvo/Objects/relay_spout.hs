<?xml version="1.0" encoding="UTF-8"?>
<!-- A relay drain with a vacuum: what its funnel swallows leaves at its linked spouts; black ooze breaks it. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/relay_drain.xml" pos="0 0" angle="0" gridSize="3 1.5"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="relaydrain"/>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumMaxD" value="6"/>
    <Property name="VacuumBaseAngle" value="90"/>
    <Property name="VacuumCenterOffsetA" value="-1 0.8"/>
    <Property name="VacuumCenterOffsetB" value="1 0.8"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A touch spout: pours water while a finger holds it; its valve turns open. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/spout_touch.xml" pos="0 0" angle="0" gridSize="2 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/valve.xml" pos="0 0.3" angle="0" gridSize="1.4 1.4"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="touchspout"/>
    <Property name="ValveIndex" value="1"/>
    <Property name="OffsetToMouth" value="0 -1.5"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ParticleSpeed" value="4"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="OffsetVariation" value="0.3"/>
    <Property name="FluidType" value="water"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- An open spout: pours water downward from its mouth, without end. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/spout.xml" pos="0 0" angle="0" gridSize="2 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="openspout"/>
    <Property name="OffsetToMouth" value="0 -1.5"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ParticleSpeed" value="4"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="OffsetVariation" value="0.3"/>
    <Property name="FluidType" value="water"/>
  </DefaultProperties>
</InteractiveObject>

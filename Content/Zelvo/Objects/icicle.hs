<?xml version="1.0" encoding="UTF-8"?>
<!-- A cold icicle: steam that touches it drips off as water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="0 -2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/icicle_glow.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/icicle.xml" pos="0 0" angle="0" gridSize="2 3"/>
  </Sprites>
  <DefaultProperties>
    <Property name="ObjectType" value="icicle"/>
    <Property name="TemperatureType" value="cold"/>
    <Property name="ParticlesPerSecond" value="2"/>
    <Property name="SpawnOffset0" value="0 -2"/>
  </DefaultProperties>
</InteractiveObject>

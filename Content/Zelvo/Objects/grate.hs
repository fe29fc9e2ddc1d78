<?xml version="1.0" encoding="UTF-8"?>
<!-- A grate: stops black ooze (and the fluids its level lists), lets the rest through. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -0.25"/>
      <Point pos="-2 0.25"/>
      <Point pos="2 0.25"/>
      <Point pos="2 -0.25"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/grate.xml" pos="0 0" angle="0" gridSize="4 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="CollideParticleOccludeCount" value="4"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The octagonal float braced by four springs across it, so that it squashes less. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -0.8"/>
      <Point pos="-2 0.8"/>
      <Point pos="-0.8 2"/>
      <Point pos="0.8 2"/>
      <Point pos="2 0.8"/>
      <Point pos="2 -0.8"/>
      <Point pos="0.8 -2"/>
      <Point pos="-0.8 -2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/floater_braced.xml" pos="0 0" angle="0" gridSize="4 4" visible="false"/>
  </Sprites>
  <UVs>
    <UV pos="0 0.7"/>
    <UV pos="0 0.3"/>
    <UV pos="0.3 0"/>
    <UV pos="0.7 0"/>
    <UV pos="1 0.3"/>
    <UV pos="1 0.7"/>
    <UV pos="0.7 1"/>
    <UV pos="0.3 1"/>
  </UVs>
  <VertIndices>
    <Vert index="1"/>
    <Vert index="1"/>
    <Vert index="0"/>
    <Vert index="2"/>
    <Vert index="7"/>
    <Vert index="3"/>
    <Vert index="6"/>
    <Vert index="4"/>
    <Vert index="5"/>
    <Vert index="5"/>
  </VertIndices>
  <DefaultProperties>
    <Property name="Type" value="floater"/>
    <Property name="InternalSpring0" value="0 4 600 2"/>
    <Property name="InternalSpring1" value="1 5 600 2"/>
    <Property name="InternalSpring2" value="2 6 600 2"/>
    <Property name="InternalSpring3" value="3 7 600 2"/>
  </DefaultProperties>
</InteractiveObject>

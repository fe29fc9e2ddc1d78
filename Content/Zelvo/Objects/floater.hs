<?xml version="1.0" encoding="UTF-8"?>
<!-- A soft octagonal float: eight point masses on springs, drawn as one strip with both ends doubled. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/floater.xml" pos="0 0" angle="0" gridSize="4 4" visible="false"/>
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
  </DefaultProperties>
</InteractiveObject>

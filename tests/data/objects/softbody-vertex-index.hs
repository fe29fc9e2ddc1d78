<?xml version="1.0" encoding="UTF-8"?>
<!-- A soft square whose strip names a fifth point. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
  <UVs>
    <UV pos="0 1"/>
    <UV pos="0 0"/>
    <UV pos="1 0"/>
    <UV pos="1 1"/>
  </UVs>
  <VertIndices>
    <Vert index="1"/>
    <Vert index="0"/>
    <Vert index="2"/>
    <Vert index="3"/>
    <Vert index="4"/>
  </VertIndices>
  <DefaultProperties>
  </DefaultProperties>
</InteractiveObject>

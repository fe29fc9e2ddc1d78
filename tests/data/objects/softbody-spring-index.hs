<?xml version="1.0" encoding="UTF-8"?>
<!-- A soft square with a spring to a point it does not have. -->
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
  </VertIndices>
  <DefaultProperties>
    <Property name="InternalSpring0" value="0 7 100 1"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A soft square with three UVs for its four points. -->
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
  </UVs>
  <VertIndices>
  </VertIndices>
  <DefaultProperties>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0 0"/>
      <Point pos="1 0"/>
      <Point pos="1 1"/>
      <Point pos="0 1"/>
    </Shape>
  </Shapes>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The hidden gear: a collectible the water must wash free. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
</InteractiveObject>

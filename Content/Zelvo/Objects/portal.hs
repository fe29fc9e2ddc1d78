<?xml version="1.0" encoding="UTF-8"?>
<!-- The goal portal: a frame eight cells wide that the doors close. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-4 -3"/>
      <Point pos="-4 3"/>
      <Point pos="4 3"/>
      <Point pos="4 -3"/>
    </Shape>
  </Shapes>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A drain: a mouth two cells deep that swallows what flows into it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1"/>
      <Point pos="-2 1"/>
      <Point pos="2 1"/>
      <Point pos="2 -1"/>
    </Shape>
  </Shapes>
</InteractiveObject>

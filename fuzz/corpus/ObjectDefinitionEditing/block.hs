<?xml version="1.0" encoding="UTF-8"?>
<!-- A square stone block, two units wide. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/block.xml" pos="0 0" angle="0" gridSize="2 2"/>
  </Sprites>
</InteractiveObject>

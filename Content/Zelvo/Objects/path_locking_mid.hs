<?xml version="1.0" encoding="UTF-8"?>
<!-- One locking track piece, 2.1 units long: the level editor lays a row of them between two
     objects, each overlapping the next by a tenth of a unit. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.3125 -0.3125"/>
      <Point pos="-1.3125 0.3125"/>
      <Point pos="1.3125 0.3125"/>
      <Point pos="1.3125 -0.3125"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/block.xml" pos="0 0" angle="0" gridSize="2.625 0.625"/>
  </Sprites>
</InteractiveObject>

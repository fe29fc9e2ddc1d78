<?xml version="1.0" encoding="UTF-8"?>
<!-- A star seed: the water that reaches it fills it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0 -1.5"/>
      <Point pos="-1.5 0"/>
      <Point pos="0 1.5"/>
      <Point pos="1.5 0"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/star.xml" pos="0 0" angle="0" gridSize="3 3"/>
  </Sprites>
</InteractiveObject>

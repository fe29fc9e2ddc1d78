<?xml version="1.0" encoding="UTF-8"?>
<!-- A mirror stopper: a 2 x 2 frame that holds fluids back but lets temperature beams through. -->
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
    <!-- Four bars of grate, each at its picture's proportions, fill the frame. -->
    <Sprite filename="/Zelvo/Sprites/Objects/mirror_stopper.xml" pos="0 -0.75" angle="0" gridSize="2 0.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/mirror_stopper.xml" pos="0 -0.25" angle="0" gridSize="2 0.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/mirror_stopper.xml" pos="0 0.25" angle="0" gridSize="2 0.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/mirror_stopper.xml" pos="0 0.75" angle="0" gridSize="2 0.5"/>
  </Sprites>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A machine of two parts: a body and a chimney on its top right, with a back plate behind the
     fluids and a front over them. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -2"/>
      <Point pos="-2 1"/>
      <Point pos="2 1"/>
      <Point pos="2 -2"/>
    </Shape>
    <Shape>
      <Point pos="0.5 1"/>
      <Point pos="0.5 2.5"/>
      <Point pos="1.5 2.5"/>
      <Point pos="1.5 1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/machine_back.xml" pos="0 0" angle="0" gridSize="4 4"
            drawLayer="mid" isBackground="true"/>
    <Sprite filename="/Zelvo/Sprites/Objects/machine_front.xml" pos="0 0.25" angle="0" gridSize="4 2"
            drawLayer="front"/>
  </Sprites>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The goal portal: a frame eight cells wide; its doors stand at the guide sprite. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-4 -3"/>
      <Point pos="-4 3"/>
      <Point pos="4 3"/>
      <Point pos="4 -3"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_frame.xml" pos="0 0" angle="0" gridSize="8 6" isBackground="1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="0 -0.5" angle="0" gridSize="0.5 0.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_beam.xml" pos="0 2.5" angle="0" gridSize="1 1" drawLayer="mid"/>
  </Sprites>
  <DefaultProperties>
    <Property name="NumberDoors" value="1"/>
    <Property name="DoorGuideSpriteIndex" value="0"/>
    <Property name="BeamSpriteIndex" value="1"/>
  </DefaultProperties>
</InteractiveObject>

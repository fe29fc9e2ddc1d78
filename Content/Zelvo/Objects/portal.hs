<?xml version="1.0" encoding="UTF-8"?>
<!-- The goal portal: a frame twelve cells wide, stamped four cells thick; its doors stand at the guide sprite. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-6 -5"/>
      <Point pos="-6 5"/>
      <Point pos="6 5"/>
      <Point pos="6 -5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_frame.xml" pos="0 0" angle="0" gridSize="12 10" isBackground="true"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="0 -0.5" angle="0" gridSize="0.5 0.5"/>
    <!-- The beam rises from the swirl through the arch's top, as tall as the frame and as wide as its picture's share of the frame's. -->
    <Sprite filename="/Zelvo/Sprites/Objects/portal_beam.xml" pos="0 4" angle="0" gridSize="3 10" drawLayer="mid"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="portal"/>
    <Property name="NumberDoors" value="1"/>
    <Property name="DoorGuideSpriteIndex" value="0"/>
    <Property name="BeamSpriteIndex" value="1"/>
  </DefaultProperties>
</InteractiveObject>

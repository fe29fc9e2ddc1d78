<?xml version="1.0" encoding="UTF-8"?>
<!-- The villain's door: it closes when full; two strips of ten lights. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.5 -2"/>
      <Point pos="-1.5 2"/>
      <Point pos="1.5 2"/>
      <Point pos="1.5 -2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/door_vroon.xml" pos="0 0" angle="0" gridSize="3 4" drawLayer="mid"/>
    <Sprite filename="/Zelvo/Sprites/Objects/door_frame.xml" pos="0 0" angle="0" gridSize="4 5" drawLayer="front"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_smoke.xml" pos="0 -2" angle="0" gridSize="2 2" drawLayer="front"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_smoke_purple.xml" pos="0 -1" angle="0" gridSize="3 3" drawLayer="front"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="-1.4 2" angle="0" gridSize="0.3 0.3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="-0.2 -2" angle="0" gridSize="0.3 0.3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="0.2 2" angle="0" gridSize="0.3 0.3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/portal_corner.xml" pos="1.4 -2" angle="0" gridSize="0.3 0.3"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="door"/>
    <Property name="VroonDoorSpriteIndex" value="0"/>
    <Property name="DoorFrameIndex" value="1"/>
    <Property name="SmokeSpriteIndex" value="2"/>
    <Property name="PurpleSmokeSpriteIndex" value="3"/>
    <Property name="LightUpperLeft1" value="4"/>
    <Property name="LightLowerRight1" value="5"/>
    <Property name="LightUpperLeft2" value="6"/>
    <Property name="LightLowerRight2" value="7"/>
    <Property name="DoorAnimation" value="BlinkAlt"/>
  </DefaultProperties>
</InteractiveObject>

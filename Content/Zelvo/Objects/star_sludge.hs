<?xml version="1.0" encoding="UTF-8"?>
<!-- A sludge seed: black ooze fills it, and its eyes follow a finger. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/seed_body.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_light.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_eye.xml" pos="0.2 0.3" angle="0" gridSize="0.8 0.8"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_eye.xml" pos="0.4 0.3" angle="0" gridSize="0.8 0.8"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_fill.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_eye.xml" pos="0 0.5" angle="0" gridSize="1 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_light.xml" pos="0 0" angle="0" gridSize="2 2" visible="false"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_light.xml" pos="0 0" angle="0" gridSize="1 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_light.xml" pos="0.8 0.8" angle="0" gridSize="0.6 0.6" visible="false"/>
    <Sprite filename="/Zelvo/Sprites/Objects/seed_film.xml" pos="0 0" angle="0" gridSize="3.4 3.4"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="star"/>
    <Property name="GnomeType" value="sludge"/>
    <Property name="AllowedFluid" value="blackooze"/>
  </DefaultProperties>
</InteractiveObject>

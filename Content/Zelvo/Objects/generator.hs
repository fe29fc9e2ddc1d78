<?xml version="1.0" encoding="UTF-8"?>
<!-- A generator: its gear turns while it is fed, its meters wiggle as its door fills. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1.5"/>
      <Point pos="-2 1.5"/>
      <Point pos="2 1.5"/>
      <Point pos="2 -1.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/generator.xml" pos="0 0" angle="0" gridSize="4 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/generator_gear.xml" pos="-1 0.3" angle="0" gridSize="1.4 1.4"/>
    <Sprite filename="/Zelvo/Sprites/Objects/generator_meter.xml" pos="0.8 0.3" angle="0" gridSize="0.5 1"/>
    <Sprite filename="/Zelvo/Sprites/Objects/generator_meter.xml" pos="1.4 0.3" angle="0" gridSize="0.5 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="generator"/>
    <Property name="GearSpriteIndex" value="1"/>
    <Property name="GeneratorSprites" value="2 3"/>
    <Property name="AllowedFluids" value="water"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A static fluid converter: its spout always gives oil. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.5 -1.5"/>
      <Point pos="-1.5 1.5"/>
      <Point pos="1.5 1.5"/>
      <Point pos="1.5 -1.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/converter.xml" pos="0 0" angle="0" gridSize="3 3"/>
    <Sprite filename="/Zelvo/Sprites/Objects/converter_handle.xml" pos="1.6 0" angle="0" gridSize="1.2 0.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/converter_water.xml" pos="0 0" angle="0" gridSize="1.5 1.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/converter_oil.xml" pos="0 0" angle="0" gridSize="1.5 1.5"/>
    <Sprite filename="/Zelvo/Sprites/Objects/converter_steam.xml" pos="0 0" angle="0" gridSize="1.5 1.5"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="fluidconverter"/>
    <Property name="ConverterType" value="static"/>
    <Property name="FluidType" value="oil"/>
    <Property name="HandleSpriteIndex" value="1"/>
    <Property name="SpriteIndexWater" value="2"/>
    <Property name="SpriteIndexOil" value="3"/>
    <Property name="SpriteIndexSteam" value="4"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A wood plug the finger drags along its path. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -0.5"/>
      <Point pos="-2 0.5"/>
      <Point pos="2 0.5"/>
      <Point pos="2 -0.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/wood_plug.xml" pos="0 0" angle="0" gridSize="4 2"/>
  </Sprites>
  <DefaultProperties>
    <Property name="WoodPlug" value="1"/>
    <Property name="Draggable" value="1"/>
    <Property name="Interactive" value="1"/>
    <Property name="TouchSprites" value="0"/>
  </DefaultProperties>
</InteractiveObject>

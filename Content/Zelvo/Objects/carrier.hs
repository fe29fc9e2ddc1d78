<?xml version="1.0" encoding="UTF-8"?>
<!-- A wood plug that carries another plug (named by the child's Parent key) along its path. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-3 -0.5"/>
      <Point pos="-3 0.5"/>
      <Point pos="3 0.5"/>
      <Point pos="3 -0.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/carrier.xml" pos="0 0" angle="0" gridSize="6 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="WoodPlug" value="1"/>
    <Property name="Draggable" value="1"/>
    <Property name="Interactive" value="1"/>
    <Property name="TouchSprites" value="0"/>
  </DefaultProperties>
</InteractiveObject>

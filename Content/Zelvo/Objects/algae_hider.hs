<?xml version="1.0" encoding="UTF-8"?>
<!-- Marks where the level hides algae in open ground. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-3 -2"/>
      <Point pos="-3 2"/>
      <Point pos="3 2"/>
      <Point pos="3 -2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/hider.xml" pos="0 0" angle="0" gridSize="6 4" visible="false"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="algaehider"/>
    <Property name="AlgaeCount" value="12"/>
  </DefaultProperties>
</InteractiveObject>

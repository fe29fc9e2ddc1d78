<?xml version="1.0" encoding="UTF-8"?>
<!-- A bomb that water lights. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.2 -1.2"/>
      <Point pos="-1.2 1.2"/>
      <Point pos="1.2 1.2"/>
      <Point pos="1.2 -1.2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/bomb.xml" pos="0 0" angle="0" gridSize="2.4 2.4"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="bomb"/>

  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A drain: a mouth two cells deep that swallows what flows into it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1"/>
      <Point pos="-2 1"/>
      <Point pos="2 1"/>
      <Point pos="2 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/drain.xml" pos="0 0" angle="0" gridSize="4 2"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="drain"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A mirror: a slab 6 long and 1 thick whose lower face (the edge from vertex 3 back to vertex 0)
     reflects temperature beams; a beam meeting any other face ends there. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/mirror.xml" pos="0 0" angle="0" gridSize="6 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="MirrorShapeIndex" value="0"/>
    <Property name="MirrorStartPoint" value="3"/>
    <Property name="MirrorPointCount" value="1"/>
  </DefaultProperties>
</InteractiveObject>

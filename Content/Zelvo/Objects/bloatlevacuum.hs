<?xml version="1.0" encoding="UTF-8"?>
<!-- A vacuum trigger: a body, an intake (polygon 1) that swallows what reaches it, and a vacuum
     that draws fluid and balloons toward the intake. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-3 -1"/>
      <Point pos="-3 1"/>
      <Point pos="-1 1"/>
      <Point pos="-1 -1"/>
    </Shape>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="0 1"/>
      <Point pos="0 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/trigger.xml" pos="-1.5 0" angle="0" gridSize="3 2"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="bloatlevacuum"/>
    <Property name="TriggerShapeIndex" value="1"/>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumMaxD" value="6"/>
  </DefaultProperties>
</InteractiveObject>

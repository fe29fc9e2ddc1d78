<?xml version="1.0"?>
<InteractiveObject>
  <DefaultProperties>
    <Property name="MotorWaitTime1" value="inf"/>
    <Property name="VacuumOn" value="1"/>
  </DefaultProperties>
  <Shapes>
    <Shape/>
    <Shape><Point pos="nan 1"/><Point pos="1e39 -1e39"/></Shape>
    <Shape><Point pos="2 2"/></Shape>
  </Shapes>
</InteractiveObject>

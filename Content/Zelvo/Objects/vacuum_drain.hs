<?xml version="1.0" encoding="UTF-8"?>
<!-- The magnet: a small fan that rides on a star seed and draws fluid in from all round it. The
     world sets its pull when it makes one. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/fan_blade.xml" pos="0 0" angle="0" gridSize="2 2" isBackground="true"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Fans" value="0"/>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumMaxD" value="20"/>
  </DefaultProperties>
</InteractiveObject>

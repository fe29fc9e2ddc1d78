<?xml version="1.0"?>
<InteractiveObject>
  <DefaultProperties>
    <Property name="PathPos0" value="0 0"/><Property name="PathPos1" value="4 0"/>
    <Property name="MotorMoveSpeed" value="2"/><Property name="MotorWaitTime1" value="inf"/>
    <Property name="PinOffset" value="1 1"/><Property name="SwitchBehavior" value="Gravity"/>
    <Property name="MaxRelativeAngle" value="30"/><Property name="VacuumOn" value="1"/>
    <Property name="Timer0" value="1 2"/><Property name="PumpIndices" value="0 1 -3 x 99"/>
    <Property name="PumpIsBG1" value="1"/><Property name="TouchSprites" value="0 7"/>
    <Property name="WoodPlug" value="1"/><Property name="IgnoreVacuum" value="1"/>
  </DefaultProperties>
  <Shapes>
    <Shape><Point pos="0 0"/><Point pos="0 1"/><Point pos="1 1"/><Point pos="1 0"/></Shape>
    <Shape/>
    <Shape><Point pos="nan 1"/><Point/><Point pos="1e39 -1e39"/></Shape>
    <Shape><Point pos="2 2"/></Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Fuzz/sprite.xml" pos="0 0" angle="45" gridSize="2 2" drawLayer="MID" visible="false"/>
    <Sprite filename="/Fuzz/sprite.xml" gridSize="0 0" isBackground="yes"/>
    <Sprite filename="/Fuzz/missing.xml" gridSize="1 1"/>
    <Sprite/>
  </Sprites>
  <Unknown><Shape/></Unknown>
</InteractiveObject>

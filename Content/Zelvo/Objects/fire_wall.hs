<?xml version="1.0" encoding="UTF-8"?>
<!-- A wall of ten flames in front of a portal door; water poured into it puts the flames out
     one by one and boils away. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1"/>
      <Point pos="-2 14"/>
      <Point pos="2 14"/>
      <Point pos="2 -1"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="FireWallType" value="fire"/>
    <Property name="RaySize" value="1 1"/>
    <Property name="RayMaxLength" value="10"/>
    <Property name="StartActive" value="1"/>
    <Property name="firePos01" value="0 0"/>
    <Property name="firePos02" value="0 1.5"/>
    <Property name="firePos03" value="0 3"/>
    <Property name="firePos04" value="0 4.5"/>
    <Property name="firePos05" value="0 6"/>
    <Property name="firePos06" value="0 7.5"/>
    <Property name="firePos07" value="0 9"/>
    <Property name="firePos08" value="0 10.5"/>
    <Property name="firePos09" value="0 12"/>
    <Property name="firePos10" value="0 13.5"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A matter ray: a gun (shape 0, its only shape) that shoots a solid beam along its local y axis.
     Each segment of the beam becomes a bar shape after shape 0 while the beam is drawn, so fluids
     rest on it and bounce off it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="-1 1"/>
      <Point pos="1 1"/>
      <Point pos="1 -1"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="TemperatureType" value="matter"/>
    <Property name="RayStartOffset" value="0 1.2"/>
    <Property name="RayAngle" value="90"/>
    <Property name="StartActive" value="1"/>
  </DefaultProperties>
</InteractiveObject>

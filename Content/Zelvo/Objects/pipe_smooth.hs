<?xml version="1.0" encoding="UTF-8"?>
<!-- A pipe bent along cubic curves (PathPoints: start, two handles, end, two handles, end ...);
     fluids meet its outline. -->
<InteractiveObject>
  <DefaultProperties>
    <Property name="Type" value="pipe"/>
    <Property name="PipeType" value="smooth"/>
    <Property name="PipeWidth" value="1.8"/>
    <Property name="GenerateCollision" value="1"/>
    <Property name="Smooth_Texture" value="/Zelvo/Textures/pipe_smooth.png"/>
    <Property name="Smooth_SegmentsPerCurve" value="16"/>
  </DefaultProperties>
</InteractiveObject>

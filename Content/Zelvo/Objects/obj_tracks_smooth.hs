<?xml version="1.0" encoding="UTF-8"?>
<!-- The track of an object that falls along its motor path: a smooth strip, no collision. -->
<InteractiveObject>
  <DefaultProperties>
    <Property name="PipeType" value="smooth"/>
    <Property name="PipeWidth" value="0.8"/>
    <Property name="GenerateCollision" value="0"/>
    <Property name="Smooth_Texture" value="/Zelvo/Textures/pipe_smooth.png"/>
    <Property name="Smooth_SegmentsPerCurve" value="12"/>
    <Property name="SegmentedCorners" value="180:/Zelvo/Textures/pipe_marker"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The track laid under an object that moves along a motor path: behind the object, no collision,
     a marker at each of its path segments. -->
<InteractiveObject>
  <DefaultProperties>
    <Property name="PipeType" value="segmented"/>
    <Property name="PipeWidth" value="0.8"/>
    <Property name="GenerateCollision" value="0"/>
    <Property name="SegmentedSprite_StraightName" value="/Zelvo/Textures/pipes_texture.png"/>
    <Property name="SegmentedCorners" value="180:/Zelvo/Textures/pipe_marker,90:/Zelvo/Textures/pipe_elbow_90"/>
    <Property name="SegmentedSpritesAreForeground" value="0"/>
    <Property name="SegmentedSprite_CornerScaleFactor" value="2"/>
  </DefaultProperties>
</InteractiveObject>

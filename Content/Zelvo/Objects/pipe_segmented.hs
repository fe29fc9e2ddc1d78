<?xml version="1.0" encoding="UTF-8"?>
<!-- A straight-pieced pipe with elbows at its corners; fluids meet its outline. The level gives
     its PathPoints. -->
<InteractiveObject>
  <DefaultProperties>
    <Property name="Type" value="pipe"/>
    <Property name="PipeType" value="segmented"/>
    <Property name="PipeWidth" value="1.8"/>
    <Property name="GenerateCollision" value="1"/>
    <Property name="SegmentedSprite_StraightName" value="/Zelvo/Textures/pipes_texture.png"/>
    <Property name="SegmentedCorners"
              value="180:/Zelvo/Textures/pipe_elbow_straight,100:/Zelvo/Textures/pipe_elbow_80,90:/Zelvo/Textures/pipe_elbow_90,60:/Zelvo/Textures/pipe_elbow_120"/>
    <Property name="SegmentedSprite_CornerScaleFactor" value="1.2"/>
    <Property name="SegmentedSprite_EndSegmentMinDistance" value="1"/>
  </DefaultProperties>
</InteractiveObject>

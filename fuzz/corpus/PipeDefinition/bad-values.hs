<?xml version="1.0"?>
<InteractiveObject>
  <DefaultProperties>
    <Property name="PipeType" value="smooth"/>
    <Property name="PipeWidth" value="nan"/>
    <Property name="Smooth_SegmentsPerCurve" value="-7"/>
    <Property name="PathPoints" value="nan nan,,1e39 2, 3,4 5 6, 7 8"/>
    <Property name="SegmentedCorners" value=",:,90:a:b,1e40:x,nan:yy"/>
    <Property name="SegmentedSprite_CornerScaleFactor" value="inf"/>
  </DefaultProperties>
</InteractiveObject>

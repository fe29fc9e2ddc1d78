<?xml version="1.0" encoding="UTF-8"?>
<!-- A temperature ray: a gun (shape 0) that shoots a cold beam up its y axis from 1.5 above its
     centre, and a touch button beside it (sprite 1) for rays set to "touch". Levels choose the
     kind with TemperatureType and may start it off with StartActive 0. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/temperature_ray.xml" pos="0 0" angle="0" gridSize="2 2"/>
    <Sprite filename="/Zelvo/Sprites/Objects/ray_button.xml" pos="0 -1.5" angle="0" gridSize="1 1"/>
  </Sprites>
  <DefaultProperties>
    <Property name="TemperatureType" value="cold"/>
    <Property name="RayBeamType" value="oneshot"/>
    <Property name="RayStartOffset" value="0 1.5"/>
    <Property name="RayAngle" value="90"/>
    <Property name="RayIndex" value="0"/>
    <Property name="ButtonIndex" value="1"/>
    <Property name="HeatGlowTexture" value="/Zelvo/Textures/ray_heat_glow.webp"/>
    <Property name="HeatGlowTextureSize" value="3 3"/>
    <Property name="StartActive" value="1"/>
  </DefaultProperties>
</InteractiveObject>

<?xml version="1.0" encoding="UTF-8"?>
<!-- A fire ray: a nozzle (shape 0) on a mount (shape 1) that shoots a jet of flame along its x
     axis. Fluid that runs into the nozzle bounces off it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.5 -1"/>
      <Point pos="-1.5 1"/>
      <Point pos="0.5 1"/>
      <Point pos="0.5 -1"/>
    </Shape>
    <Shape>
      <Point pos="-3 -1.5"/>
      <Point pos="-3 1.5"/>
      <Point pos="-1.5 1.5"/>
      <Point pos="-1.5 -1.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/fire_ray.xml" pos="-1 0" angle="0" gridSize="4 3"/>
  </Sprites>
  <DefaultProperties>
    <Property name="FireRayType" value="fire"/>
    <Property name="RayIndex" value="0"/>
    <Property name="ImpactSprite" value="/Zelvo/Sprites/Objects/fire_impact.xml"/>
    <Property name="RaySize" value="2 2"/>
    <Property name="RayMaxLength" value="30"/>
    <Property name="RaySpeed" value="12"/>
    <Property name="StartActive" value="1"/>
  </DefaultProperties>
</InteractiveObject>

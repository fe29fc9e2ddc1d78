<?xml version="1.0" encoding="UTF-8"?>
<!-- A hot temperature ball: a soft octagon that changes the first pool it touches and is used up. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0 -1"/>
      <Point pos="-0.707 -0.707"/>
      <Point pos="-1 0"/>
      <Point pos="-0.707 0.707"/>
      <Point pos="0 1"/>
      <Point pos="0.707 0.707"/>
      <Point pos="1 0"/>
      <Point pos="0.707 -0.707"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/ball_hot.xml" pos="0 0" angle="0" gridSize="2 2" visible="false"/>
  </Sprites>
  <UVs>
    <UV pos="0.5 1"/>
    <UV pos="0.15 0.85"/>
    <UV pos="0 0.5"/>
    <UV pos="0.15 0.15"/>
    <UV pos="0.5 0"/>
    <UV pos="0.85 0.15"/>
    <UV pos="1 0.5"/>
    <UV pos="0.85 0.85"/>
  </UVs>
  <VertIndices>
    <Vert index="0"/>
    <Vert index="0"/>
    <Vert index="1"/>
    <Vert index="7"/>
    <Vert index="2"/>
    <Vert index="6"/>
    <Vert index="3"/>
    <Vert index="5"/>
    <Vert index="4"/>
    <Vert index="4"/>
  </VertIndices>
  <DefaultProperties>
    <Property name="TemperatureType" value="hot"/>
  </DefaultProperties>
</InteractiveObject>

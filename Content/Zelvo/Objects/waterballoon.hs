<?xml version="1.0" encoding="UTF-8"?>
<!-- A water balloon: an octagonal skin whose lowest point (0) is the neck, a mouth sprite (1) that
     follows the neck, and a string hanging from the mouth. The scale comes from its content. -->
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
    <Sprite filename="/Zelvo/Sprites/Objects/balloon.xml" pos="0 0" angle="0" gridSize="2 2" visible="false"/>
    <Sprite filename="/Zelvo/Sprites/Objects/balloon_mouth.xml" pos="0 -1" angle="0" gridSize="0.4 0.4"/>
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
    <Property name="Type" value="waterballoon"/>
    <Property name="Interactive" value="1"/>
    <Property name="MouthSpriteIndex" value="1"/>
    <Property name="AttachVertIndex" value="0"/>
    <Property name="HasString" value="1"/>
    <Property name="StringLength" value="6"/>
    <Property name="StringSegments" value="8"/>
  </DefaultProperties>
</InteractiveObject>

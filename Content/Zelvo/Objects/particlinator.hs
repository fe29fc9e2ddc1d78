<?xml version="1.0" encoding="UTF-8"?>
<!-- A particlinator: eats what reaches it while its three pieces shoot; black ooze breaks it, and it explodes. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 -1"/>
      <Point pos="-2 1"/>
      <Point pos="2 1"/>
      <Point pos="2 -1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/particlinator.xml" pos="0 0" angle="0" gridSize="4 2"/>
    <Sprite filename="/Zelvo/Sprites/Objects/particlinator_piece.xml" pos="-1.2 1" angle="0" gridSize="0.8 0.8"/>
    <Sprite filename="/Zelvo/Sprites/Objects/particlinator_piece.xml" pos="0 1.2" angle="0" gridSize="0.8 0.8"/>
    <Sprite filename="/Zelvo/Sprites/Objects/particlinator_piece.xml" pos="1.2 1" angle="0" gridSize="0.8 0.8"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="particlinator"/>
    <Property name="OffsetToMouth" value="0 1"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="DrainSprite" value="0"/>
    <Property name="ParticlinatorSprites" value="1 2 3"/>
    <Property name="IdleAnimation" value="IDLE IDLE IDLE"/>
    <Property name="ShootAnimation" value="SHOOT SHOOT SHOOT"/>
    <Property name="BreakAnimation" value="BREAK BREAK BREAK"/>
    <Property name="ParticleEmitter" value="/Zelvo/Emitters/particlinator.emitter"/>
    <Property name="EmitterAngle" value="90"/>
  </DefaultProperties>
</InteractiveObject>

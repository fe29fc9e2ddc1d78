<?xml version="1.0" encoding="UTF-8"?>
<InteractiveObject>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/no-such-sprite.xml" pos="0 0" angle="0" gridSize="1 1"/>
  </Sprites>
</InteractiveObject>

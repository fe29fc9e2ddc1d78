<?xml version="1.0" encoding="UTF-8"?>
<!-- The villain's evil object "evil_lamp": a lamp that hovers by the portal; its first sprite is the
     innocent look over the evil form. -->
<InteractiveObject>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/evil_lamp_normal.xml" pos="0 0" angle="0" gridSize="3 3" drawLayer="mid"/>
    <Sprite filename="/Zelvo/Sprites/Objects/evil_form.xml" pos="0 0" angle="0" gridSize="3 3" drawLayer="back"/>
  </Sprites>
</InteractiveObject>

#pragma once
// Loads the OpenGL extensions (GLEW) for the current context and reports the ones the game uses.

struct Player_Profile;

// Logs the GLEW version and every missing extension. Without cube maps the profile's reflection
// mode 2 (environment reflections) falls back to 0.
void load_gl_extensions(Player_Profile& profile);

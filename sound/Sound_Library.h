#pragma once
// The process-wide start and end of the sound libraries (OpenAL and its utility layer).

// Logs each step; failures are logged and the program goes on without sound.
void start_sound_libraries(int* argc, char** argv);
void stop_sound_libraries();

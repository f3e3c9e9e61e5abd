#pragma once
// The program's entry: start-up, runs of the game and shut-down.

// Runs the program; returns the process exit status.
int startup(int argc, char** argv);

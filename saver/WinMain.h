// The screen saver's entry: builds the engine, decides from the command line what this start
// is for, and does it. Returns 0 on every path.
#pragma once

#include <platform/win32.h>

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

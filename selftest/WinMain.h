// The self-test's entry: runs the test application once and gives its result as the exit code.
#pragma once

#include <platform/win32.h>

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

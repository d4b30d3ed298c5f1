// A backend for the window rules without any display: SDL windows are records in memory, there
// are no native windows, and every call is written down for the test to read.
#pragma once

#include <string>
#include <vector>

// What the window rules asked of the backend, in order ("create 640x480", "show", ...).
std::vector<std::string>& HeadlessCalls();

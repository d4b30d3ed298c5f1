// Real input for the test run's X server through xdotool, and the output of such commands.
#pragma once

#include <string>

// Runs "xdotool <arguments>"; true when it succeeded.
bool Xdotool(const std::string& arguments);
// What the shell command printed on its standard output.
std::string CommandOutput(const std::string& command);

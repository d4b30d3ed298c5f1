/*
 * Passes command lines to the shell as they are, so callers must do their own quoting.
 */
#include "Xdotool.h"

#include <cstdio>
#include <cstdlib>

bool Xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

std::string CommandOutput(const std::string& command)
{
    std::string text;
    // A pipe that fails to open gives empty text.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

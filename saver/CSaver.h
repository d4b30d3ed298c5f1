// What the screen saver is towards the operating system: the mode and window number of this
// start, and the lowered priority it runs at.
#pragma once

#include <saver/SaverMode.h>

#include <platform/win32.h>

#include <cstdint>

class CSaver {
public:
    // Lowers the calling thread to idle priority and reads the mode from the process's
    // command line. Returns 0.
    int Init(HINSTANCE instance);
    // Reads the switch after the program path of a full command line; sets windowNumber.
    SaverMode ParseCommandLine(const char* commandLine);

    std::int32_t windowNumber = 0;
    SaverMode mode = SAVER_CONFIGURE;

protected:
    CSaver() = default;
    ~CSaver() = default;
};

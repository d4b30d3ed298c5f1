// What this start of the screen saver is for, from its command-line switch.
#pragma once

#include <cstdint>

enum SaverMode : std::int32_t {
    SAVER_CONFIGURE = 0,       // c: start the settings program
    SAVER_PREVIEW = 1,         // p: the preview in the given parent window
    SAVER_RUN = 2,             // none, s, or any letter not listed: the full-screen saver
    SAVER_T = 3,               // t: nothing beyond the common steps
    SAVER_CHANGE_PASSWORD = 4, // a: the password-change dialog for the given window
    SAVER_M = 5,               // m: nothing beyond the common steps
};

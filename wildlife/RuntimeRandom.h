// The lake's random draws: the runtime generator's values in the range 0 to 32767 that the
// birds' choices are made for (the low 15 bits of rand, seeded once by the saver).
#pragma once

#include <cstdlib>

inline int RuntimeRandom() { return std::rand() & 0x7FFF; }

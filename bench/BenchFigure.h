// One machine-readable line per measured figure, which bench/run-all.sh gathers into its table:
//     figure<TAB>what is measured<TAB>goal<TAB>measured<TAB>yes|no
// The programs print their own readable output beside it.
#pragma once

#include <cstdarg>
#include <cstdio>

// measured is a printf format with its values, as the figure reads best ("%.2f", "%.0f MB").
inline void PrintFigure(const char* figure, const char* goal, bool met, const char* measured, ...)
{
    char text[128];
    va_list values;
    va_start(values, measured);
    std::vsnprintf(text, sizeof text, measured, values);
    va_end(values);
    std::printf("figure\t%s\t%s\t%s\t%s\n", figure, goal, text, met ? "yes" : "no");
    std::fflush(stdout);
}

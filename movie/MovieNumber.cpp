// Number values of texts and texts of numbers.
#include "MovieNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

double MovieNumber(const std::string& text)
{
    const char* whitespace = " \t\r\n";
    const auto first = text.find_first_not_of(whitespace);
    if (first == std::string::npos)
        return 0.0;
    const auto last = text.find_last_not_of(whitespace);
    const std::string trimmed = text.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // The number must reach the end of the text, so "12px" is NaN. strtod also accepts
    // hexadecimal, "inf" and "nan"; their letters x and n rule them out.
    if (end != trimmed.c_str() + trimmed.size() || trimmed.find_first_of("xXnN") != std::string::npos)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

std::string MovieNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    char text[32];
    // Whole values below 1e15 print exactly. The rest get 15 significant digits, which hides
    // binary rounding: 0.1 + 0.2 gives "0.3".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

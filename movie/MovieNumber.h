// Numbers as the movie's scripts see them: a text's number value (blank text is 0, text that
// is not a number is NaN) and a number's text (integers without a decimal point).
#pragma once

#include <string>

double MovieNumber(const std::string& text);
std::string MovieNumberText(double value);

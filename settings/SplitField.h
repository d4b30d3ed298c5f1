// The record texts of the settings protocol are fields joined by "|" (and, in a video mode,
// " by "): a field is the text before the first separator, and the rest is what follows it.
// Without the separator the field is empty and the rest stays whole.
#pragma once

#include <string>

inline std::string SplitField(std::string& rest, const std::string& separator = "|")
{
    const auto at = rest.find(separator);
    if (at == std::string::npos)
        return {};
    std::string field = rest.substr(0, at);
    rest.erase(0, at + separator.size());
    return field;
}

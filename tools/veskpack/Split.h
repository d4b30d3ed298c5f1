// Splits a text at every separator, keeping empty parts: "a/b" gives "a" and "b", "a//b" gives
// "a", "" and "b", and "" gives one empty part.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

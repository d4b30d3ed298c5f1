// Attribute reading shared by the year control and its scene objects: values as atof and atoi
// read them, texts copied; an absent attribute reads as 0 or empty.
#pragma once

#include <tinyxml.h>

#include <cstdlib>
#include <string>

inline float FloatAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

inline int IntAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

inline std::string TextAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? std::string(text) : std::string();
}

// Handing a document's text to TinyXML. In UTF-8 (a file with a byte-order mark or an UTF-8
// declaration) TinyXML steps over a whole multi-byte sequence at once, as its first byte states:
// a text that ends inside one, as a damaged file can, has it step past the terminating NUL and
// read on beyond the text. Every text is therefore parsed from a copy with NULs behind it for the
// longest sequence.
#pragma once

#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>

inline void ParseXmlText(TiXmlDocument& document, std::string text)
{
    text.append(4, '\0');
    document.Parse(text.c_str());
}

// The file's text, parsed; false when it cannot be read or does not parse.
inline bool LoadXmlFile(TiXmlDocument& document, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParseXmlText(document, std::move(text));
    return !document.Error();
}

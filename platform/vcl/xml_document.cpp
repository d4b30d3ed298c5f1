// The XML document component over TinyXML.
#include <platform/vcl_xml.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file names the system gives use "\" between folders, as the platform does.
std::string PosixPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Whether text is well-formed UTF-8. The component reads only such a document: TinyXML steps over
// a whole multi-byte sequence at once, as its first byte states, so a text that ends inside one
// has it step past the terminating NUL and read on beyond the text, and a value with a stray lead
// byte is read in and saved as it stands, into a file whose quote that byte then swallows.
bool IsUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The sequence's length and the range of its second byte, which rules out overlong
        // forms, surrogates and code points beyond U+10FFFF.
        std::size_t length = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else if (lead >= 0x80) {
            return false;
        }
        if (length > text.size() - at)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
                return false;
        }
        at += length;
    }
    return true;
}

// The file's text, parsed as UTF-8; the reason when it cannot be read or parsed.
std::string LoadText(TiXmlDocument& document, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot be read";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!IsUtf8(text))
        return "not UTF-8 text";
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
        return document.ErrorDesc();
    if (document.RootElement() == nullptr)
        return "no root element";
    return {};
}

} // namespace

std::string VarToText(const TXMLValue& value)
{
    if (!value)
        throw EVariantTypeCastError("Could not convert variant of type (Null) into type (String)");
    return *value;
}

std::string TXMLNode::NodeName() const { return node->ValueStr(); }

TXMLNodeList TXMLNode::ChildNodes() const { return TXMLNodeList(node); }

TXMLValue TXMLNode::GetAttribute(const std::string& name) const
{
    const TiXmlElement* element = node->ToElement();
    const std::string* value = element ? element->Attribute(name) : nullptr;
    if (value == nullptr)
        return std::nullopt;
    return *value;
}

void TXMLNode::SetAttribute(const std::string& name, const std::string& value)
{
    if (TiXmlElement* element = node->ToElement())
        element->SetAttribute(name, value);
}

int TXMLNodeList::Count() const
{
    int count = 0;
    for (TiXmlElement* child = owner->FirstChildElement(); child; child = child->NextSiblingElement())
        ++count;
    return count;
}

TXMLNode TXMLNodeList::operator[](const std::string& name) const
{
    if (TiXmlElement* child = owner->FirstChildElement(name))
        return TXMLNode(child);
    return TXMLNode(owner->LinkEndChild(new TiXmlElement(name)));
}

TXMLNode TXMLNodeList::operator[](int position) const
{
    int index = 0;
    for (TiXmlElement* child = owner->FirstChildElement(); child; child = child->NextSiblingElement(), ++index)
        if (index == position)
            return TXMLNode(child);
    throw EListError("List index out of bounds (" + std::to_string(position) + ")");
}

TXMLDocument::TXMLDocument() = default;

TXMLDocument::~TXMLDocument() { Close(); }

void TXMLDocument::Open()
{
    Close();
    auto* loaded = new TiXmlDocument;
    if (const std::string reason = LoadText(*loaded, PosixPath(fileName)); !reason.empty()) {
        delete loaded;
        throw EDOMParseError(fileName + ": " + reason);
    }
    document = loaded;
}

void TXMLDocument::Close()
{
    delete document;
    document = nullptr;
}

bool TXMLDocument::Active() const { return document != nullptr; }

TXMLNodeList TXMLDocument::ChildNodes() const
{
    if (!document)
        throw EDOMParseError("The document is not open");
    return TXMLNodeList(document);
}

void TXMLDocument::SaveToFile() const
{
    if (!document)
        throw EDOMParseError("The document is not open");
    const std::string path = PosixPath(fileName);
    // The temporary file sits beside the file, so the rename never crosses file systems.
    std::string temporary = path + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        throw EFileWriteError("Cannot create a file beside " + path);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    fchmod(descriptor, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        throw EFileWriteError("Cannot write " + temporary);
    }
    const bool written = document->SaveFile(file);
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        throw EFileWriteError("Cannot write " + path);
    }
}

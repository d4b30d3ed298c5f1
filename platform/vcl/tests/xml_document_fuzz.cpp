// Any file as the settings document: it opens or is refused with EDOMParseError; an open one
// can be walked as the settings program walks it, and what it saves opens again with the value
// it set.
#include <platform/vcl_xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The folder the document lives in, removed when the fuzzer ends.
struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/talvera-xml-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

// Every element below node, with the attributes the settings program reads, to a bounded depth
// (TinyXML itself nests as deep as the file does).
void Walk(const TXMLNode& node, int depth)
{
    if (depth > 64)
        return;
    const TXMLNodeList children = node.ChildNodes();
    const int count = children.Count();
    for (int position = 0; position < count; ++position) {
        const TXMLNode child = children[position];
        (void)child.NodeName();
        for (const char* name : {"value", "id", "width", "height", "colordepth"})
            if (const TXMLValue value = child.GetAttribute(name))
                (void)VarToText(value);
        Walk(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folder folder;
    const std::string path = folder.path + "/settings.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TXMLDocument document;
    document.SetFileName(folder.path + "\\settings.xml");
    try {
        document.Open();
    } catch (const EDOMParseError&) {
        if (document.Active())
            std::abort();
        return 0;
    }
    const TXMLNode root = document.ChildNodes()["talvera"];
    Walk(root, 0);
    TXMLNode index = root.ChildNodes()["scene"].ChildNodes()["index"];
    index.SetAttribute("value", "2");
    document.SaveToFile();

    TXMLDocument reopened;
    reopened.SetFileName(document.FileName());
    reopened.Open();
    const TXMLValue value = reopened.ChildNodes()["talvera"].ChildNodes()["scene"].ChildNodes()["index"].GetAttribute("value");
    if (value != TXMLValue("2"))
        std::abort();
    return 0;
}

// Test folders for the settings program.
#include "SettingsFolder.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

const char* const DefaultSettings = R"(<?xml version="1.0" ?>
<!-- installed defaults -->
<talvera>
    <videomode value="3">
        <mode id="0" width="800" height="600" colordepth="16" />
        <mode id="1" width="800" height="600" colordepth="32" />
        <mode id="2" width="1024" height="768" colordepth="16" />
        <mode id="3" width="1024" height="768" colordepth="32" />
        <mode id="4" width="1280" height="1024" colordepth="16" />
        <mode id="5" width="1280" height="1024" colordepth="32" />
    </videomode>
    <scene>
        <summer value="120" />
        <autumn value="90" />
        <winter value="300" />
        <spring value="30" />
        <index value="1" last="2" />
        <geese value="4" />
        <ducks value="4" />
        <martins value="2" />
        <sound value="1" />
        <music value="0" />
    </scene>
</talvera>
)";

SettingsFolder::SettingsFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no test folder");
    path = pattern;
}

SettingsFolder::~SettingsFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void SettingsFolder::Write(const std::string& name, const std::string& text, bool executable) const
{
    std::ofstream(path / name, std::ios::binary) << text;
    if (executable)
        std::filesystem::permissions(path / name, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

std::string SettingsFolder::Read(const std::string& name) const
{
    std::ifstream in(path / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SettingsFolder::SceneValue(const std::string& element) const
{
    TiXmlDocument document;
    if (!document.LoadFile((path / "settings.xml").string()))
        return "(unreadable)";
    TiXmlElement* found = TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene").FirstChild(element).ToElement();
    const char* value = found ? found->Attribute("value") : nullptr;
    return value ? value : "(none)";
}

std::string SettingsFolder::VideoModeValue() const
{
    TiXmlDocument document;
    if (!document.LoadFile((path / "settings.xml").string()))
        return "(unreadable)";
    TiXmlElement* found = TiXmlHandle(&document).FirstChild("talvera").FirstChild("videomode").ToElement();
    const char* value = found ? found->Attribute("value") : nullptr;
    return value ? value : "(none)";
}

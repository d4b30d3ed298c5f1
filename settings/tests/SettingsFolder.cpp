// Test folders for the settings program.
#include "SettingsFolder.h"

#include <tinyxml.h>

// Supplies the default settings document that tests start from, and reads single values back out
// of settings.xml. Both readers load the file again on each call, so they report what is on disk
// and not what a running form or program still holds in memory. A file that does not load gives
// "(unreadable)", which keeps it apart from a missing value, "(none)", and from an attribute that
// is present but empty, which comes back as an empty text.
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

std::string SettingsFolder::SceneValue(const std::string& element) const
{
    TiXmlDocument document;
    if (!document.LoadFile(File("settings.xml").string()))
        return "(unreadable)";
    // TiXmlHandle hands a null along the chain, so a missing talvera, scene or element ends as a
    // null found.
    TiXmlElement* found = TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene").FirstChild(element).ToElement();
    const char* value = found ? found->Attribute("value") : nullptr;
    return value ? value : "(none)";
}

std::string SettingsFolder::VideoModeValue() const
{
    TiXmlDocument document;
    if (!document.LoadFile(File("settings.xml").string()))
        return "(unreadable)";
    TiXmlElement* found = TiXmlHandle(&document).FirstChild("talvera").FirstChild("videomode").ToElement();
    const char* value = found ? found->Attribute("value") : nullptr;
    return value ? value : "(none)";
}

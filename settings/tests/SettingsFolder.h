// A program folder of its own for a test: settings.xml written from a text, read back as
// text or as a document, and files beside it.
#pragma once

#include <testing/TempFolder.h>

#include <string>

class SettingsFolder : public TempFolder {
public:
    // The value attribute of talvera/scene/<element>, or "(none)" when it is absent.
    std::string SceneValue(const std::string& element) const;
    std::string VideoModeValue() const;
};

// The installed default shape of the file: six modes (800 by 600, 1024 by 768 and 1280 by
// 1024, each at 16 then 32 bits), mode 3 chosen, every scene setting set.
extern const char* const DefaultSettings;

// A new folder under /tmp for one test, removed with everything in it when the object goes:
// files written into it from a text and read back as text.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path File(const std::string& name) const { return path / name; }
    // Writes the file at a "/"-separated path under the folder, making folders on the way.
    void Write(const std::string& name, const std::string& text, bool executable = false) const;
    // The whole file, or "" when it cannot be read.
    std::string Read(const std::string& name) const;

    const std::filesystem::path path;
};

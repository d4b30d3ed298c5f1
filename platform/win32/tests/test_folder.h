// A fresh folder under the temporary folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

struct TestFolder {
    TestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvera-win32-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
    std::string path;
};

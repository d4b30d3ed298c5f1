// A copy of the staged install folder in a test folder: the three programs, the resource
// archive, settings.xml and README.md, with a registry store and runtime, config and data
// folders of its own, so that runs side by side never share a lock, a setting or a registry.
#pragma once

#include "TempFolder.h"

#include <string>
#include <vector>

class InstallFolder : public TempFolder {
public:
    explicit InstallFolder(const std::filesystem::path& stage);

    // The variables that point a program started from here at the folder's own stores.
    std::vector<std::string> Environment() const;
};

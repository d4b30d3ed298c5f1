/*
 * Fills the folder inherited from TempFolder with the stage's top-level regular files and one
 * subfolder for each row of kStores; Environment turns the same rows into NAME=path strings, so a
 * new row reaches both.
 */
#include "InstallFolder.h"

namespace fs = std::filesystem;

namespace {

// Each row is an environment variable and the subfolder it points at.
constexpr const char* kStores[4][2] = {{"TALVERA_REGISTRY_DIR", "registry"},
                                       {"XDG_RUNTIME_DIR", "runtime"},
                                       {"XDG_CONFIG_HOME", "config"},
                                       {"XDG_DATA_HOME", "data"}};

} // namespace

InstallFolder::InstallFolder(const fs::path& stage)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(stage))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), path / entry.path().filename());
    for (const auto& store : kStores)
        fs::create_directory(path / store[1]);
    // The XDG rules want the runtime folder open to its owner alone; replace sets mode 0700
    // whatever the umask left.
    fs::permissions(path / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

std::vector<std::string> InstallFolder::Environment() const
{
    std::vector<std::string> variables;
    for (const auto& store : kStores)
        variables.push_back(std::string(store[0]) + "=" + (path / store[1]).string());
    return variables;
}

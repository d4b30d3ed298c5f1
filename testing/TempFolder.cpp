/*
 * Makes a uniquely named folder for each object, serves text files in it, and deletes it with the
 * object.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::filesystem::path MakeFolder()
{
    char pattern[] = "/tmp/talvera-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
    if (!mkdtemp(pattern))
        throw std::runtime_error("no test folder");
    return pattern;
}

} // namespace

TempFolder::TempFolder() : path(MakeFolder()) {}

TempFolder::~TempFolder()
{
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& text, bool executable) const
{
    const std::filesystem::path file = path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    // Adds the owner's rights and keeps the others.
    if (executable)
        std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(path / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

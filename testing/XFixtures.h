// The .X fixture files kept beside the project (TALVERA_X_FIXTURES, set by the test's build):
// the tests that read them skip where that folder is not there, as in a lone checkout.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline bool XFixturesPresent() { return std::filesystem::is_directory(TALVERA_X_FIXTURES); }

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(TALVERA_X_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Small numbers for frame names, shared by every model and controller of the program, so that
// the blend addresses frames by number instead of by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CFrameNameRegistry {
public:
    // The program's one registry.
    static CFrameNameRegistry& Global();

    // The name's index; a new name gets the next free one. Names differ by case.
    std::uint32_t GetIndex(const std::string& name);

private:
    std::uint32_t nextIndex = 0;
    std::map<std::string, std::uint32_t> indices;
};

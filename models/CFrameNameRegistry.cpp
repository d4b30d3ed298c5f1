/*
 * Numbers names from 0 in order of first request; emplace leaves a known name's number untouched.
 */
#include "models/CFrameNameRegistry.h"

CFrameNameRegistry& CFrameNameRegistry::Global()
{
    static CFrameNameRegistry registry;
    return registry;
}

std::uint32_t CFrameNameRegistry::GetIndex(const std::string& name)
{
    auto [it, added] = indices.emplace(name, nextIndex);
    if (added)
        ++nextIndex;
    return it->second;
}

/*
 * Keeps unowned pointers to the existing plug-ins, added on construction and removed on
 * destruction.
 */
#include <steer/PlugIn.h>

#include <algorithm>

namespace OpenSteer {
namespace {

std::vector<PlugIn*>& Registry()
{
    // Built on first use, so plug-ins that are static objects in other source files can register
    // whatever the initialization order.
    static std::vector<PlugIn*> plugIns;
    return plugIns;
}

} // namespace

PlugIn::PlugIn() { Registry().push_back(this); }

PlugIn::~PlugIn()
{
    auto& plugIns = Registry();
    plugIns.erase(std::remove(plugIns.begin(), plugIns.end(), this), plugIns.end());
}

PlugIn* PlugIn::findDefault()
{
    const auto& plugIns = Registry();
    for (PlugIn* p : plugIns)
        if (p->requestInitialSelection())
            return p;
    return plugIns.empty() ? nullptr : plugIns.front();
}

const std::vector<PlugIn*>& PlugIn::registry() { return Registry(); }

} // namespace OpenSteer

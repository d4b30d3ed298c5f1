/*
 * Builds lookup tables over a parsed document and answers references from them; Index must run
 * after the objects are complete and before Resolve, which sees only what was indexed.
 */
#include "XDocument.h"

#include <cstring>

namespace {

std::string GuidKey(const GUID& id)
{
    std::string key(sizeof(GUID), '\0');
    std::memcpy(key.data(), &id, sizeof(GUID));
    return key;
}

constexpr GUID kNoId{};

} // namespace

void XDocument::Index()
{
    // Pushing in reverse makes the stack yield file order, and emplace keeps an existing entry, so
    // the first object of a name wins.
    std::vector<const XObject*> pending;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const XObject* o = pending.back();
        pending.pop_back();
        if (!o->name.empty())
            byName.emplace(o->name, o);
        if (!(o->id == kNoId))
            byId.emplace(GuidKey(o->id), o);
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) {
            if (it->object)
                pending.push_back(it->object.get());
        }
    }
}

const XObject* XDocument::Resolve(const std::string& name, const GUID& id) const
{
    // A name that is not found gives null even if a GUID was passed too.
    if (!name.empty()) {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
    if (id == kNoId)
        return nullptr;
    auto it = byId.find(GuidKey(id));
    return it == byId.end() ? nullptr : it->second;
}

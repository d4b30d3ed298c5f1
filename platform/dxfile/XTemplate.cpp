/*
 * Gives the packed size of primitives and keeps templates in a map keyed by the lower-cased name,
 * so that storing, finding and merging agree on a key while each template keeps its own spelling.
 */
#include "XTemplate.h"

#include <cctype>

std::size_t XPrimSize(XPrim prim)
{
    switch (prim) {
    case XPrim::Char:
    case XPrim::Uchar:
        return 1;
    case XPrim::Word:
    case XPrim::Sword:
        return 2;
    case XPrim::Dword:
    case XPrim::Sdword:
    case XPrim::Float:
        return 4;
    case XPrim::Double:
        return 8;
    case XPrim::String:
        // A string is stored as a pointer, so this size follows the build: 8 bytes on a 64-bit
        // target, 4 on a 32-bit one.
        return sizeof(char*);
    case XPrim::None:
        break;
    }
    return 0;
}

bool XNameEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

static std::string LowerName(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Only Open has a test of its own; a Closed template falls through to the list and refuses a child
// because nothing there matches.
bool XTemplate::Allows(const XTemplate& child) const
{
    if (kind == Kind::Open)
        return true;
    for (const XTemplateRestriction& r : allowed) {
        // Either match is enough: a child with another id still passes when its name fits.
        if ((r.hasId && r.id == child.id) || XNameEqual(r.name, child.name))
            return true;
    }
    return false;
}

void XTemplateSet::Add(std::shared_ptr<const XTemplate> tmpl)
{
    // The key is taken first, since the move below leaves tmpl empty.
    std::string key = LowerName(tmpl->name);
    byName_[key] = std::move(tmpl);
}

std::shared_ptr<const XTemplate> XTemplateSet::Find(std::string_view name) const
{
    auto it = byName_.find(LowerName(name));
    return it == byName_.end() ? nullptr : it->second;
}

void XTemplateSet::Merge(const XTemplateSet& other)
{
    // Keys in the other set are already lower-cased; on a clash its template wins.
    for (const auto& [key, tmpl] : other.byName_)
        byName_[key] = tmpl;
}

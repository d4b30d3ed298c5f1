// Templates as the .X parser holds them: members in order, array bounds, and which nested
// objects an object of the template may hold.
#pragma once

#include <platform/win32_types.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class XPrim : BYTE { None, Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, String };

// Packed size of one primitive value in GetData's block (None: a nested template).
std::size_t XPrimSize(XPrim prim);

struct XArrayBound {
    DWORD count = 0;
    std::string member; // when not empty: the value of this earlier member is the bound
};

struct XMember {
    XPrim prim = XPrim::None;
    std::string typeName; // the nested template, when prim is None
    std::string name;
    bool isArray = false;
    std::vector<XArrayBound> bounds;
};

struct XTemplateRestriction {
    std::string name;
    GUID id{};
    bool hasId = false;
};

struct XTemplate {
    enum class Kind { Closed, Open, Restricted };
    std::string name;
    GUID id{};
    std::vector<XMember> members;
    Kind kind = Kind::Closed;
    std::vector<XTemplateRestriction> allowed;

    bool Allows(const XTemplate& child) const;
};

// Templates by name; names match without regard to case, as exporters spell them freely
// ("TextureFileName" for TextureFilename). A later declaration of a name replaces the earlier one.
class XTemplateSet {
public:
    void Add(std::shared_ptr<const XTemplate> tmpl);
    std::shared_ptr<const XTemplate> Find(std::string_view name) const;
    void Merge(const XTemplateSet& other);

private:
    std::map<std::string, std::shared_ptr<const XTemplate>> byName_;
};

bool XNameEqual(std::string_view a, std::string_view b);

// A parsed .X file: its data objects with their packed data, nested objects and references.
#pragma once

#include "XTemplate.h"

#include <platform/win32_types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct XObject;

struct XChild {
    std::unique_ptr<XObject> object; // a nested data object, or null for a reference
    std::string refName;             // a reference: the name it names (may be empty)
    GUID refId{};                    // and the GUID it names (all zero when it names none)
};

struct XMemberSlot {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct XObject {
    std::shared_ptr<const XTemplate> tmpl;
    std::string name;
    GUID id{};
    std::vector<BYTE> data;                       // packed as IDirectXFileData::GetData gives it
    std::vector<std::unique_ptr<char[]>> strings; // the texts that data's string pointers point at
    std::vector<XMemberSlot> members;             // the top-level members within data
    std::vector<XChild> children;
};

struct XDocument {
    std::vector<std::unique_ptr<XObject>> objects; // the top-level data objects read
    HRESULT error = 0; // what reading the object after the last one read gave (0: end of file)

    // Reference targets: the first object of each name and of each GUID, in file order.
    std::map<std::string, const XObject*> byName;
    std::map<std::string, const XObject*> byId; // key: the GUID's 16 bytes

    void Index();
    const XObject* Resolve(const std::string& name, const GUID& id) const;
};

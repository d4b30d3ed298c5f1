// The program's resources: a table of the byte arrays that the program registered, searched by
// type and name as the module's resource directory would be.
#include <platform/win32.h>

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <strings.h>

namespace {

const HMODULE ProgramModule = GetModuleHandleA(nullptr);

// A resource type or name: a number (MAKEINTRESOURCEA) or a string.
struct ResourceId {
    std::uintptr_t number = 0;
    std::string text;

    explicit ResourceId(LPCSTR id)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(id);
        if (value <= 0xFFFF)
            number = value;
        else
            text = id;
    }
    bool Matches(LPCSTR id) const
    {
        const auto value = reinterpret_cast<std::uintptr_t>(id);
        if (value <= 0xFFFF)
            return text.empty() && number == value;
        return !text.empty() && strcasecmp(text.c_str(), id) == 0;
    }
};

struct Resource {
    ResourceId type;
    ResourceId name;
    const void* data;
    DWORD size;
};

struct ResourceTable {
    std::mutex lock;
    std::list<Resource> resources; // entries never move, so an HRSRC stays valid
};

// Registrations run before main, in any order: the table is made on first use.
ResourceTable& Table()
{
    static ResourceTable table;
    return table;
}

const Resource* Find(LPCSTR type, LPCSTR name, bool* typeSeen)
{
    for (const Resource& r : Table().resources) {
        if (!r.type.Matches(type))
            continue;
        *typeSeen = true;
        if (r.name.Matches(name))
            return &r;
    }
    return nullptr;
}

} // namespace

bool Win32EmbedResource(LPCSTR type, LPCSTR name, const void* data, DWORD size)
{
    ResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    bool typeSeen = false;
    if (Find(type, name, &typeSeen))
        return false;
    table.resources.push_back({ResourceId(type), ResourceId(name), data, size});
    return true;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (module != nullptr && module != ProgramModule) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    bool typeSeen = false;
    const Resource* found = Find(type, name, &typeSeen);
    if (!found) {
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Resource*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(const_cast<void*>(reinterpret_cast<const Resource*>(resource)->data));
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return reinterpret_cast<const Resource*>(resource)->size;
}

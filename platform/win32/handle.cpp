#include "kernel_object.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <mutex>
#include <unordered_map>

namespace win32 {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handle values are multiples of 4 as on the platform; 0 and -1 are never handed out.
    std::uintptr_t next = 4;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

} // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

} // namespace win32

BOOL CloseHandle(HANDLE handle)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CloseHandle", handle);
    std::shared_ptr<win32::KernelObject> released;
    {
        win32::HandleTable& table = win32::Table();
        std::lock_guard guard(table.lock);
        auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == table.objects.end()) {
            SetLastError(call.Failed(ERROR_INVALID_HANDLE));
            return FALSE;
        }
        // The object may be destroyed here; do that outside the table's lock, since a
        // destructor may itself close or look up handles.
        released = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE;
}

// The kernel objects behind handles and the process-wide table that hands them out.
#pragma once

#include <platform/win32_handle.h>

#include <memory>

namespace win32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// A new handle for the object; the table keeps one reference until CloseHandle.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null for a closed or unknown handle.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

} // namespace win32

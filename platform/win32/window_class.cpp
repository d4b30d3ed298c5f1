/*
 * Keeps the process's table of registered window classes and serves RegisterClassA,
 * UnregisterClassA and LookupClass from it. Entries are keyed by lower-case name and can also be
 * found by the atom handed out at registration. classLock guards the table and the atom counter;
 * FindClass takes no lock itself, so its callers hold it first.
 */
#include "window_class.h"

#include "window_list.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <cctype>

namespace win32 {
namespace {

struct RegisteredClass {
    // The caller's own spelling; the map key holds the folded one, so "MyClass" is stored under
    // "myclass".
    std::string name;
    ATOM atom;
    WNDCLASSA fields;
};

// Class names compare without regard to case, as on the platform.
std::string Folded(const char* name)
{
    std::string folded(name);
    // The unsigned char step is needed because tolower is undefined for negative char values.
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// A name below 0x10000 is a class atom.
bool IsAtom(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

std::mutex classLock;
std::map<std::string, RegisteredClass> classes;
ATOM nextAtom = 0xC000;

std::map<std::string, RegisteredClass>::iterator FindClass(LPCSTR name)
{
    if (IsAtom(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        // Atoms are not a key of the map, so this search walks the table.
        for (auto it = classes.begin(); it != classes.end(); ++it)
            if (it->second.atom == atom)
                return it;
        return classes.end();
    }
    return classes.find(Folded(name));
}

} // namespace

bool LookupClass(LPCSTR name, WNDCLASSA* windowClass, std::string* canonicalName)
{
    if (name == nullptr)
        return false;
    // Both outputs are copied out under the lock, since the entry may be erased as soon as it is
    // released; on false they stay untouched.
    std::lock_guard guard(classLock);
    auto it = FindClass(name);
    if (it == classes.end())
        return false;
    *windowClass = it->second.fields;
    *canonicalName = it->first;
    return true;
}

} // namespace win32

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "RegisterClassA", windowClass);
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        win32::IsAtom(windowClass->lpszClassName)) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return 0;
    }
    std::lock_guard guard(win32::classLock);
    std::string key = win32::Folded(windowClass->lpszClassName);
    if (win32::classes.count(key)) {
        SetLastError(call.Failed(ERROR_CLASS_ALREADY_EXISTS));
        return 0;
    }
    win32::RegisteredClass entry{windowClass->lpszClassName, win32::nextAtom++, *windowClass};
    // The name and menu strings belong to the caller; the copy keeps neither.
    entry.fields.lpszClassName = nullptr;
    entry.fields.lpszMenuName = nullptr;
    ATOM atom = entry.atom;
    win32::classes.emplace(key, std::move(entry));
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "UnregisterClassA", className);
    if (className == nullptr) {
        SetLastError(call.Failed(ERROR_CLASS_DOES_NOT_EXIST));
        return FALSE;
    }
    std::lock_guard guard(win32::classLock);
    auto it = win32::FindClass(className);
    if (it == win32::classes.end()) {
        SetLastError(call.Failed(ERROR_CLASS_DOES_NOT_EXIST));
        return FALSE;
    }
    // classLock is still held here, so ClassHasWindows must not come back into LookupClass, which
    // would lock the same mutex again.
    if (win32::ClassHasWindows(it->first)) {
        SetLastError(call.Failed(ERROR_CLASS_HAS_WINDOWS));
        return FALSE;
    }
    win32::classes.erase(it);
    return TRUE;
}

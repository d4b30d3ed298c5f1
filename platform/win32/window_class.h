// The registered window classes, as the windows look them up.
#pragma once

#include <platform/win32_window.h>

#include <string>

namespace win32 {

// The registered class of that name (or atom); false when there is none.
bool LookupClass(LPCSTR name, WNDCLASSA* windowClass, std::string* canonicalName);

} // namespace win32

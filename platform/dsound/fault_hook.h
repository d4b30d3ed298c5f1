// The failures a test has asked of the DirectSound stand-in's calls (dsound_test.h).
#pragma once

#include <platform/dsound_test.h>

namespace dsound {

// DS_OK, or the failure a test asked for.
HRESULT InjectedFault(DSoundTestCall call);

} // namespace dsound

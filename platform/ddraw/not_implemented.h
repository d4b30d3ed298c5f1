// The methods of the interfaces that this system has no use for: each reports itself on the
// ddraw debug channel with its arguments and fails with DDERR_UNSUPPORTED.
#pragma once

#include <platform/ddraw.h>
#include <platform/debug_channel.h>

namespace ddraw {

template <typename... Arguments> HRESULT NotImplemented(const char* call, const Arguments&... arguments)
{
    return platform::DebugCall(platform::DebugChannel::ddraw, call, arguments...).Unimplemented(DDERR_UNSUPPORTED);
}

} // namespace ddraw

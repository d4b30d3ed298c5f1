// The methods of the interfaces that this system has no use for: each reports itself on the
// dsound debug channel with its arguments and fails with DSERR_UNSUPPORTED.
#pragma once

#include <platform/debug_channel.h>
#include <platform/dsound.h>

namespace dsound {

template <typename... Arguments> HRESULT NotImplemented(const char* call, const Arguments&... arguments)
{
    return platform::DebugCall(platform::DebugChannel::dsound, call, arguments...).Unimplemented(DSERR_UNSUPPORTED);
}

} // namespace dsound

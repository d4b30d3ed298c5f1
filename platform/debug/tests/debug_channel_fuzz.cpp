// Any TALVERA_DEBUG value switches channels on or off without a crash; a list that names "all"
// switches every channel on.
#include <platform/debug_channel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The value ends at its first NUL, as an environment string would.
    const std::string value(reinterpret_cast<const char*>(data), size);
    setenv("TALVERA_DEBUG", value.c_str(), 1);
    const std::string listed = "," + std::string(value.c_str()) + ",";
    const bool all = listed.find(",all,") != std::string::npos;
    for (const platform::DebugChannel channel : {platform::DebugChannel::ddraw, platform::DebugChannel::dsound,
                                                 platform::DebugChannel::win32, platform::DebugChannel::dxfile,
                                                 platform::DebugChannel::tex})
        if (all && !platform::DebugChannelOn(channel))
            std::abort();
    return 0;
}

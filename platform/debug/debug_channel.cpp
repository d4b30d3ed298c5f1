// The debug channels: which ones TALVERA_DEBUG switches on, and the line each report prints.
#include <platform/debug_channel.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// The name is both what the setting is matched against and the prefix of the printed line, so
// changing one here changes both.
const char* ChannelName(DebugChannel channel)
{
    switch (channel) {
    case DebugChannel::ddraw:
        return "ddraw";
    case DebugChannel::dsound:
        return "dsound";
    case DebugChannel::win32:
        return "win32";
    case DebugChannel::dxfile:
        return "dxfile";
    case DebugChannel::tex:
        return "tex";
    }
    return "?";
}

} // namespace

// Reads the environment on each call, so a changed setting counts from the next call on.
bool DebugChannelOn(DebugChannel channel)
{
    const char* setting = std::getenv("TALVERA_DEBUG");
    if (!setting)
        return false;
    const std::string_view wanted = ChannelName(channel);
    std::string_view rest = setting;
    // Takes one name per turn. "ddraw,dsound" gives "ddraw" and leaves "dsound"; with no comma
    // left, that is taken whole and the rest becomes empty, which ends the loop. Names must match
    // exactly: spaces are not trimmed.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name == wanted || name == "all")
            return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

void WriteDebugLine(DebugChannel channel, const char* call, const std::string& arguments, std::uint64_t result,
                    const char* note)
{
    // One write per line, so lines from several threads do not interleave.
    char line[1024];
    // The # flag puts 0x before a nonzero result only, so a zero prints as plain 0.
    std::snprintf(line, sizeof line, "%s: %s(%s) -> %#llx%s%s\n", ChannelName(channel), call, arguments.c_str(),
                  static_cast<unsigned long long>(result), note ? ": " : "", note ? note : "");
    std::fputs(line, stderr);
}

} // namespace platform

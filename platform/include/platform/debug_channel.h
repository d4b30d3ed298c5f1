// The stand-ins' debug channels. Each stand-in names its channel; a channel prints nothing until
// TALVERA_DEBUG names it ("ddraw,dsound,win32,dxfile,tex", or "all"). Then every call that fails
// and every path that is not implemented prints one line on standard error:
//     ddraw: IDirectDrawSurface4::Lock(0x0, 0x7ffd..., 0x1) -> 0x887601ae
// giving the call, its arguments and the result it hands back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>

namespace platform {

enum class DebugChannel { ddraw, dsound, win32, dxfile, tex };

// Whether TALVERA_DEBUG names the channel (read at every report, so a test can switch it).
bool DebugChannelOn(DebugChannel channel);

// Writes "channel: call(arguments) -> result[: note]" on standard error as one line.
void WriteDebugLine(DebugChannel channel, const char* call, const std::string& arguments, std::uint64_t result,
                    const char* note);

namespace debug_detail {
inline void Describe(std::string& out, const char* text)
{
    out += text ? '"' + std::string(text) + '"' : std::string("null");
}
inline void Describe(std::string& out, const std::string& text) { Describe(out, text.c_str()); }
template <typename T> void Describe(std::string& out, const T& value)
{
    char buffer[32];
    if constexpr (std::is_class_v<T>) // a structure passed by reference (a GUID, a rectangle): where it is
        std::snprintf(buffer, sizeof buffer, "&%p", static_cast<const void*>(&value));
    else if constexpr (std::is_floating_point_v<T>)
        std::snprintf(buffer, sizeof buffer, "%g", double(value));
    else if constexpr (std::is_null_pointer_v<T>)
        std::snprintf(buffer, sizeof buffer, "(nil)");
    else if constexpr (std::is_pointer_v<T>)
        std::snprintf(buffer, sizeof buffer, "%p", reinterpret_cast<const void*>(value));
    else if constexpr (std::is_signed_v<T>)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%#llx", static_cast<unsigned long long>(value));
    out += buffer;
}
template <typename Result> std::uint64_t Code(Result result)
{
    if constexpr (std::is_null_pointer_v<Result>)
        return 0;
    else if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<std::uintptr_t>(result);
    else if constexpr (std::is_same_v<Result, bool>)
        return result;
    else
        return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Result>>(result));
}
} // namespace debug_detail

// One call of a stand-in, named with its arguments at its start; each way out that fails says so:
//     DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::Lock", rect, desc, flags);
//     if (locked_)
//         return call.Failed(DDERR_SURFACEBUSY);
//     return call.Result(hr);   // reported when FAILED(hr)
// The arguments are formatted only when the channel is on. The call keeps references to them,
// so it lives no longer than the function that names it.
template <typename... Arguments> class DebugCall {
public:
    DebugCall(DebugChannel channel, const char* name, const Arguments&... arguments)
        : channel_(channel), name_(name), arguments_(arguments...)
    {
    }

    // A way out that always fails, with what failed where the result alone does not say; the
    // result goes back unchanged.
    template <typename Result> Result Failed(Result result, const char* why = nullptr) const
    {
        return Report(result, why);
    }
    // An HRESULT that may or may not be a failure.
    std::int32_t Result(std::int32_t result) const { return result < 0 ? Report(result, nullptr) : result; }
    // A path this stand-in does not implement.
    template <typename Result> Result Unimplemented(Result result) const
    {
        return Report(result, "not implemented");
    }

private:
    template <typename Result> Result Report(Result result, const char* note) const
    {
        if (DebugChannelOn(channel_)) {
            std::string described;
            std::apply(
                [&described](const auto&... argument) {
                    ((described += described.empty() ? "" : ", ", debug_detail::Describe(described, argument)), ...);
                },
                arguments_);
            WriteDebugLine(channel_, name_, described, debug_detail::Code(result), note);
        }
        return result;
    }

    DebugChannel channel_;
    const char* name_;
    std::tuple<const Arguments&...> arguments_;
};

} // namespace platform

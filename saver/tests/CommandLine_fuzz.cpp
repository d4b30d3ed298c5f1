// Any text as the saver's command line gives one of the modes, and a window number only with
// the switches that take one.
#include <saver/CSaver.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Saver : CSaver {};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The line ends at its first NUL, as a C string would.
    const std::string line(reinterpret_cast<const char*>(data), size);
    Saver saver;
    const SaverMode mode = saver.ParseCommandLine(line.c_str());
    switch (mode) {
    case SAVER_CONFIGURE:
    case SAVER_PREVIEW:
    case SAVER_CHANGE_PASSWORD:
        break;
    case SAVER_RUN:
    case SAVER_T:
    case SAVER_M:
        if (saver.windowNumber != 0)
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}

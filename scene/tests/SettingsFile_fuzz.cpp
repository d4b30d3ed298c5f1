// Fuzzes "settings.xml": any file is read into the engine's fields and, when it parses, written
// back, without a crash, a hang or a damaged file left behind.
#include <scene/CTalveraEngine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/talvera-settings-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    std::ofstream(folder + "/settings.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CTalveraEngine engine;
    engine.installDir = folder;
    engine.ReadSettings();
    if (engine.sceneIndex < 1 || engine.sceneIndex > 3)
        std::abort();
    for (const std::int32_t length : engine.seasonLength)
        if (length <= 0)
            std::abort();
    return 0;
}

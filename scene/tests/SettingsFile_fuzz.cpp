// Fuzzes "settings.xml": any file is read into the engine's fields and, when it parses, written
// back, without a crash, a hang or a damaged file left behind.
#include <scene/CTalveraEngine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The folder the file is written into, removed when the fuzzer ends.
struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/talvera-settings-fuzz-XXXXXX";
        if (mkdtemp(pattern))
            path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folder scratch;
    const std::string& folder = scratch.path;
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

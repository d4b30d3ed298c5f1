// Fuzzes the events files: any text becomes a year control through the engine's factory of the
// scene object kinds, without a crash or a hang.
#include <scene/CTalveraEngine.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CTalveraEngine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CYearControl control(text.c_str(), &engine);
    return 0;
}

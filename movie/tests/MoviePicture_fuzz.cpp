// Any bytes as a picture clip's image: it loads or is refused, never crashes; a picture much
// larger than its box is averaged down without reading past it.
#include <movie/MoviePicture.h>

#include <cstddef>
#include <cstdint>

// SDL allocates the picture its header states before it reads a pixel. An allocation beyond what
// the machine holds fails and SDL refuses the picture, which is the clean failure wanted here;
// the sanitizer's allocator fails every allocation above 256 MB the same way, so that neither a
// stated size nor a small file that decodes to a huge picture ends the run at its memory limit.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=256"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A box as large as the settings movie's and one of a few pixels, which reduces nearly
    // every picture.
    MoviePicture large("large", 120, 90);
    large.Load(data, size);
    MoviePicture small("small", 1.5, 0.5);
    small.Load(data, size);
    return 0;
}

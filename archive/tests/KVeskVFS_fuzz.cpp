// Opens every input as an archive file and opens each of its members by path.
#include <ArchiveListing.h>
#include <archive/KVeskVFS.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One file per fuzzing process, rewritten for every input.
const std::string& ArchivePath()
{
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvera-fuzz-XXXXXX").string();
        int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = ArchivePath();
    // A new file each time: truncating one that was just mapped can wait for the disk.
    std::remove(path.c_str());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    VeskVFS::KVeskVFS archive;
    if (archive.Open(path.c_str()) != S_OK)
        return 0;
    for (const ListedEntry& listed : ListEntries(archive)) {
        VeskVFS::KVeskFile member;
        if (archive.OpenFile(listed.path.c_str(), member) >= 0 && member.size != 0) {
            // Touch the first and the last byte: both must be readable.
            volatile std::uint8_t sink = member.data[0];
            sink = member.data[member.size - 1];
            (void)sink;
        }
    }
    return 0;
}

// Paints every picture as the content generator does, packs them as the build packs the archive
// (LZMA for the DDS members, JPEG stored) and prints the wall and processor time and the packed
// bytes (the goals: at most 40 s on 8 cores, at most 16 MB of the archive).
#include "BenchFigure.h"

#include <assetgen/pictures/Pictures.h>

#include "ArchiveWriter.h"
#include "PackFolder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pictures-bench-" + std::to_string(::getpid()));
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    bool ok = assetgen::WritePictures(dir.string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    ArchiveWriter writer(ArchiveFilter::Lzma, {"xml", "x", "X", "dds"});
    std::vector<std::uint8_t> archive;
    std::string error;
    ok = ok && PackFolder(dir, writer, error) && writer.Build(archive, error);
    std::filesystem::remove_all(dir);
    if (!ok)
        std::fprintf(stderr, "pictures bench: %s\n", error.c_str());
    std::printf("pictures: %.2f s wall, %.2f s processor on %u cores, %.2f MB packed (goals: 40 s on 8 cores, 16 MB)\n",
                seconds, cpuSeconds, std::thread::hardware_concurrency(), archive.size() / 1048576.0);
    if (ok) {
        PrintFigure("pictures painted: wall time", "<= 40 s", seconds <= 40, "%.1f s", seconds);
        PrintFigure("pictures packed: bytes", "<= 16 MB", archive.size() <= 16u << 20, "%.2f MB",
                    archive.size() / 1048576.0);
    }
    return ok ? 0 : 1;
}

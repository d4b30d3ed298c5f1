// Generates the bird models and the sounds as the content generator does and prints the wall and
// processor time it takes and the bytes it writes (the goals: at most 20 s on 8 cores, at most
// 8 MB).
#include "BenchFigure.h"

#include <assetgen/models/Models.h>
#include <assetgen/sounds/Sounds.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("birdsound-bench-" + std::to_string(::getpid()));
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    const bool ok = assetgen::WriteModels(dir.string()) && assetgen::WriteSounds(dir.string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::uintmax_t bytes = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
            ++files;
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("birds and sounds: %d files, %.2f MB, %.2f s wall, %.2f s processor (goals: 20 s, 8 MB)\n", files,
                bytes / 1048576.0, seconds, cpuSeconds);
    if (ok) {
        PrintFigure("bird models and sounds generated: wall time", "<= 20 s", seconds <= 20, "%.1f s", seconds);
        PrintFigure("bird models and sounds generated: bytes", "<= 8 MB", bytes <= 8u << 20, "%.2f MB",
                    bytes / 1048576.0);
    }
    return ok ? 0 : 1;
}

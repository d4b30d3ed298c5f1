// Loads the largest .X fixture 100 times through the model reader and prints the time per
// load; where assimp is installed, loads the same bytes with assimp (no post-processing) in the
// same run and prints the ratio of the two times (the goal: at most 0.8).
#include "BenchFigure.h"
#include "models/CD3DModel.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef TALVERA_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

namespace {

constexpr int kLoads = 100;

// Calls load kLoads times in a row and returns the mean, so 250 ms in total gives 2.5. The first
// load that returns false ends the run with -1, which no real time can be, so callers test for a
// negative result.
template <class Load>
double MillisecondsPerLoad(Load load)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i) {
        if (!load())
            return -1;
    }
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kLoads;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : std::string(TALVERA_X_FIXTURES) + "/anim_test.x";
    std::ifstream in(path, std::ios::binary);
    // Read once, before any timing, so disk access stays out of the figures. A file that cannot be
    // opened also ends up as an empty string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "x_load_bench: cannot read %s\n", path.c_str());
        return 1;
    }
    // The model is local to the lambda, so each load starts from a fresh one and its construction
    // and destruction are timed too.
    double ours = MillisecondsPerLoad([&bytes] {
        CD3DModel model;
        return SUCCEEDED(model.file.Load(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr,
                                         &model.controller));
    });
    if (ours < 0) {
        std::fprintf(stderr, "x_load_bench: %s does not load\n", path.c_str());
        return 1;
    }
    std::printf("%s (%zu bytes): %.3f ms per load\n", path.c_str(), bytes.size(), ours);
#ifdef TALVERA_HAVE_ASSIMP
    double theirs = MillisecondsPerLoad([&bytes] {
        // The importer owns the scene it returns, so a new one per load also counts the freeing.
        Assimp::Importer importer;
        return importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "x") != nullptr;
    });
    if (theirs < 0) {
        std::printf("assimp: the file does not load\n");
        PrintFigure(".X load / assimp's importer (no post-processing)", "<= 0.80", false, "assimp fails");
    } else {
        std::printf("assimp: %.3f ms per load; ours is %.2f times as fast\n", theirs, theirs / ours);
        // The inverse of the ratio printed above: 2 ms against 4 ms prints 2.00 times as fast and
        // gives 0.50 here.
        PrintFigure(".X load / assimp's importer (no post-processing)", "<= 0.80", ours / theirs <= 0.8, "%.2f",
                    ours / theirs);
    }
#else
    std::printf("assimp is not installed: no comparison\n");
    PrintFigure(".X load / assimp's importer (no post-processing)", "<= 0.80", false, "no assimp");
#endif
    // A missed goal or a failed comparison still exits with 0.
    return 0;
}

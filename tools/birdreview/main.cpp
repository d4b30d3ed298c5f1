// birdreview ASSETS OUTDIR: pictures for reviewing the generated birds and sounds. For each bird
// model a sheet of poses of every set ("goose_swim.png", ...); for each sound a spectrogram
// ("Muz Winter.png", ...). ASSETS is the generator's output folder.
#include "BirdPlacement.h"
#include "ModelSheet.h"
#include "Spectrogram.h"

#include <assetgen/common/Png.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: birdreview ASSETS OUTDIR\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const BirdPlacement& bird : BirdPlacements()) {
        Picture sheet;
        const std::string name = std::filesystem::path(bird.path).stem().string() + ".png";
        if (!DrawModelSheet(assets, bird, sheet) || !assetgen::WritePng((out / name).string(), sheet.width, sheet.height, sheet.rgba)) {
            std::fprintf(stderr, "birdreview: cannot draw %s\n", bird.path.c_str());
            ok = false;
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".ogg")
            continue;
        Picture picture;
        const std::string name = entry.path().stem().string() + ".png";
        if (!DrawSpectrogram(entry.path().string(), picture) ||
            !assetgen::WritePng((out / name).string(), picture.width, picture.height, picture.rgba)) {
            std::fprintf(stderr, "birdreview: cannot read %s\n", entry.path().c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

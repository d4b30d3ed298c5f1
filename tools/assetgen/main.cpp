// assetgen OUTDIR: writes the whole demo content (pictures, models, sounds) into OUTDIR.
#include <assetgen/models/Models.h>
#include <assetgen/pictures/Pictures.h>
#include <assetgen/sounds/Sounds.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    const bool written = assetgen::WritePictures(out) && assetgen::WriteModels(out) && assetgen::WriteSounds(out);
    return written ? 0 : 1;
}

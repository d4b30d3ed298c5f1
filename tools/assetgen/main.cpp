// assetgen OUTDIR: writes the whole demo content (pictures, models, sounds) into OUTDIR.
// assetgen --contact-sheet DIR: writes one PNG per scene with every picture of it, for review.
#include <assetgen/models/Models.h>
#include <assetgen/pictures/Pictures.h>
#include <assetgen/sounds/Sounds.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0)
        return assetgen::WriteContactSheets(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n       assetgen --contact-sheet DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    const bool written = assetgen::WritePictures(out) && assetgen::WriteModels(out) && assetgen::WriteSounds(out);
    return written ? 0 : 1;
}

/*
 * Runs one list of picture jobs for two purposes. Writing encodes each picture on its job's thread
 * as soon as it is finished, while the contact sheets wait for all the pictures, then group them
 * by leading folder. The sheets are built from the raw pixels, before any JPEG or DDS encoding.
 */
#include <assetgen/pictures/Pictures.h>

#include "ContactSheet.h"
#include "Jpeg.h"
#include "PictureJobs.h"

#include <assetgen/common/Dds.h>
#include <assetgen/common/FileJobs.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace assetgen {
namespace {

constexpr int kJpegQuality = 90;

} // namespace

bool WritePictures(const std::string& outDir)
{
    bool allWritten = false;
    // The returned pictures are dropped because the sink has already written them; it may run on
    // several threads at once, so it only reads what it captures.
    RunPictureJobs(
        AllPictureJobs(),
        [&](const Picture& picture) {
            return WriteGenerated(outDir, picture.path,
                                  picture.format == Picture::kJpeg
                                      ? EncodeJpeg(picture.width, picture.height, picture.rgba, kJpegQuality)
                                      : EncodeDds(picture.width, picture.height, picture.rgba));
        },
        allWritten);
    return allWritten;
}

bool WriteContactSheets(const std::string& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    bool ignored = false;
    const std::vector<Picture> pictures = RunPictureJobs(AllPictureJobs(), [](const Picture&) { return true; }, ignored);
    std::map<std::string, std::vector<const Picture*>> sheets;
    // The sheets hold pointers into pictures, which must stay unchanged until the last sheet is
    // written.
    for (const Picture& picture : pictures) {
        const std::size_t slash = picture.path.find('/');
        // A path "01/a.dds" goes to "scene01", and "a.dds" to "common".
        sheets[slash == std::string::npos ? "common" : "scene" + picture.path.substr(0, slash)].push_back(&picture);
    }
    bool written = true;
    for (const auto& [name, members] : sheets) {
        const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
        if (!WriteContactSheet(path, members)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            written = false;
        }
    }
    return written;
}

} // namespace assetgen

// The scene engine's side of "settings.xml", the file it shares with the settings program: the
// display mode, the scene with its rotation, the bird counts, sound, music and the season
// lengths. The file is written back at every start; only the rotation's `last` changes.
#include <scene/CTalveraEngine.h>
#include <scene/XmlText.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A season of no length would stop the clock; the settings program's shortest is 30 s.
constexpr int kShortestSeason = 30;

// The settings program offers up to 10 birds of each kind. Every bird of the lake loads models
// of its own, so a damaged count in the millions would keep the saver starting for ever; a
// count beyond twice the offer is held there.
constexpr std::int32_t kMostBirds = 20;

// The scene numbers of the file and the engine's own differ for 1 and 2.
int EngineScene(int fileScene) { return fileScene == 1 ? 2 : fileScene == 2 ? 1 : fileScene; }

// The `value` of a child element of scene, read in the manner of sscanf "%d"; the field stays as
// it was when the element or the attribute is missing or does not start with an integer.
void ReadValue(TiXmlHandle scene, const char* name, std::int32_t& field)
{
    if (TiXmlElement* element = scene.FirstChild(name).ToElement()) {
        int value = 0;
        if (element->QueryIntAttribute("value", &value) == TIXML_SUCCESS)
            field = value;
    }
}

// The POSIX path of a path in the install folder.
std::string PosixPath(const std::string& path)
{
    char buffer[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

// Writes the document to a new file in the same folder and renames it over path, so that a full
// disk or a crash half-way leaves the old file whole. The new file keeps the old one's
// permissions. False when anything fails; the old file is then untouched.
bool SaveReplacing(const TiXmlDocument& document, const std::string& path)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    struct stat old {};
    if (stat(path.c_str(), &old) == 0)
        fchmod(descriptor, old.st_mode & 07777);
    FILE* file = fdopen(descriptor, "w");
    if (!file) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool written = document.SaveFile(file);
    written = std::fflush(file) == 0 && written && !std::ferror(file);
    written = fsync(descriptor) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

void CTalveraEngine::ReadSettings()
{
    const std::string path = PosixPath(installDir + "\\settings.xml");
    TiXmlDocument document;
    // A missing or damaged file leaves every field as it is and is not written back.
    if (path.empty() || !LoadXmlFile(document, path))
        return;
    TiXmlHandle root = TiXmlHandle(&document).FirstChild("talvera");

    TiXmlHandle videoMode = root.FirstChild("videomode");
    int modeIndex = 0;
    TiXmlElement* videoElement = videoMode.ToElement();
    if (videoElement && videoElement->QueryIntAttribute("value", &modeIndex) == TIXML_SUCCESS && modeIndex >= 0) {
        if (TiXmlElement* mode = videoMode.Child("mode", modeIndex).ToElement()) {
            int value = 0;
            if (mode->QueryIntAttribute("width", &value) == TIXML_SUCCESS)
                width = static_cast<std::uint32_t>(value);
            if (mode->QueryIntAttribute("height", &value) == TIXML_SUCCESS)
                height = static_cast<std::uint32_t>(value);
            if (mode->QueryIntAttribute("colordepth", &value) == TIXML_SUCCESS)
                bitsPerPixel = static_cast<std::uint32_t>(value);
        }
    }

    TiXmlHandle scene = root.FirstChild("scene");
    ReadValue(scene, "index", sceneIndex);
    // An index outside the file's range rotates as 0 does.
    if (sceneIndex < 0 || sceneIndex > 3)
        sceneIndex = 0;
    if (sceneIndex == 0) {
        TiXmlElement* index = scene.FirstChild("index").ToElement();
        int last = 0;
        if (index)
            index->QueryIntAttribute("last", &last);
        sceneIndex = last + 1;
        if (sceneIndex > 3 || sceneIndex < 1)
            sceneIndex = 1;
        if (index)
            index->SetAttribute("last", sceneIndex);
    }

    ReadValue(scene, "ducks", duckCount);
    ReadValue(scene, "geese", gooseCount);
    ReadValue(scene, "martins", martinCount);
    for (std::int32_t* count : {&duckCount, &gooseCount, &martinCount})
        *count = std::min(*count, kMostBirds);
    ReadValue(scene, "music", musicEnabled);
    ReadValue(scene, "sound", soundEnabled);
    ReadValue(scene, "winter", seasonLength[0]);
    ReadValue(scene, "spring", seasonLength[1]);
    ReadValue(scene, "summer", seasonLength[2]);
    ReadValue(scene, "autumn", seasonLength[3]);
    for (std::int32_t& length : seasonLength)
        if (length <= 0)
            length = kShortestSeason;

    sceneIndex = EngineScene(sceneIndex);

    // A failed write is ignored: the run goes on with the values read.
    SaveReplacing(document, path);
}

// The scene page: the four season-length counters (30 to 300 seconds in steps of 5) and the
// scene choice. The boxes beside the three scene pictures stand for the file's scene
// indices 1, 2 and 3, the box beside "Rotating scenes" for 0; exactly one is ticked, and a
// press ticks its box and clears the others. The pictures are the scenes' backgrounds from
// the resource archive in the program's folder.
#pragma once

#include "MovieCheckBox.h"
#include "MovieCounter.h"

#include <movie/MoviePicture.h>

class SettingsMovie;

class ScenePage : public MovieClip {
public:
    explicit ScenePage(SettingsMovie& root);

    // Sends SaveScene: the four lengths each followed by "|", then the scene index.
    void Save();

    MovieCounter& Season(int number) { return *seasons[number]; }
    MovieCheckBox& SceneBox(int number) { return *boxes[number]; }
    MoviePicture& ScenePicture(int number) { return *pictures[number]; }
    const std::string& SceneIndex() const { return sceneIndex; }

    void OnEnterFrame() override;

private:
    void ShowIndex();
    void LoadPictures();

    SettingsMovie& root;
    bool cmdScene = false;
    bool answered = false;
    // The index character as the host sent it, or as the last box press set it.
    std::string sceneIndex;
    MovieCounter* seasons[4] = {}; // cntSummer, cntAutumn, cntWinter, cntSpring
    MovieCheckBox* boxes[4] = {};  // chkB1 to chkB4
    MoviePicture* pictures[3] = {};
};

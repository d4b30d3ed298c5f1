// The settings movie: the root timeline with its tabs, OK and Cancel, the four pages and the
// decoration. It holds no settings of its own: every value comes from the host's answers
// (root variables res, col, st, sc, test) and goes back as a record through FSCommand.
#pragma once

#include <movie/MovieButton.h>

#include <string>

class AboutPage;
class VideoPage;
class SettingsPage;
class ScenePage;

class SettingsMovie : public MovieClip {
public:
    SettingsMovie();

    // Visible page: 0 about, 1 video, 2 settings, 3 scene.
    int selected = 0;
    bool save = false;
    // A press was already taken by an open drop-down list.
    bool processed = false;

    // Each page clip is visible exactly when selected is its number, and so is its highlight.
    void EnterFrame();
    // OK: the video, settings and scene records in that order; Cancel: Quit.
    void DoExit();
    // Sends a command and its record to the host.
    void Send(const std::string& command, const std::string& record = {});

    void OnEnterFrame() override { EnterFrame(); }

    MovieButton& Tab(int number) { return *tabs[number]; }
    MovieButton& Ok() { return *btnOK; }
    MovieButton& Cancel() { return *btnCancel; }
    AboutPage& About() { return *about; }
    VideoPage& Video() { return *video; }
    SettingsPage& Settings() { return *settings; }
    ScenePage& Scene() { return *scene; }

private:
    MovieButton* tabs[4] = {};
    MovieClip* highlights[4] = {};
    MovieClip* pages[4] = {};
    MovieButton* btnOK;
    MovieButton* btnCancel;
    AboutPage* about;
    VideoPage* video;
    SettingsPage* settings;
    ScenePage* scene;
};

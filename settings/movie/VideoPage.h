// The video page: the self-test button and the resolution and colour-depth lists, filled
// from the host's `res` and `col` answers, asked for again after every finished self-test.
#pragma once

#include "MovieDropDown.h"

class SettingsMovie;

class VideoPage : public MovieClip {
public:
    explicit VideoPage(SettingsMovie& root);

    // Sends SaveVideo with txtRes, "|" and txtCol.
    void Save();

    MovieButton& TestButton() { return *btnTest; }
    MovieButton& ResButton() { return *btnRes; }
    MovieButton& ColButton() { return *btnCol; }
    MovieDropDown& ResList() { return *pnlRes; }
    MovieDropDown& ColList() { return *pnlCol; }

    void OnEnterFrame() override;
    // Any release ends the press that an open list took.
    void OnMouseUp() override;

private:
    SettingsMovie& root;
    MovieButton* btnTest;
    MovieButton* btnRes;
    MovieButton* btnCol;
    MovieDropDown* pnlRes;
    MovieDropDown* pnlCol;
};

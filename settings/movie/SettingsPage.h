// The page of the other settings: the geese, duck and martin counters and the sound and
// music boxes, shown from the default record "3|3|1|00" until the host's answer replaces it.
#pragma once

#include "MovieCheckBox.h"
#include "MovieCounter.h"

class SettingsMovie;

class SettingsPage : public MovieClip {
public:
    static constexpr double BirdMaximum = 10;

    explicit SettingsPage(SettingsMovie& root);

    // Sends SaveSettings: the three counts each followed by "|", then the sound and music ticks.
    void Save();

    MovieCounter& Geese() { return *cntGeese; }
    MovieCounter& Ducks() { return *cntDucks; }
    MovieCounter& Martins() { return *cntMartins; }
    MovieCheckBox& Sound() { return *chkSound; }
    MovieCheckBox& Music() { return *chkMusic; }

    void OnEnterFrame() override;

private:
    SettingsMovie& root;
    bool cmdSettings = false;
    MovieCounter* cntGeese;
    MovieCounter* cntDucks;
    MovieCounter* cntMartins;
    MovieCheckBox* chkSound;
    MovieCheckBox* chkMusic;
};

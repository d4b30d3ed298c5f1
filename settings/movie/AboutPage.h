// The information page: a picture about the screen saver and the two logo buttons, which
// open the README of the install folder in the desktop's viewer.
#pragma once

#include <movie/MovieButton.h>

class SettingsMovie;

class AboutPage : public MovieClip {
public:
    explicit AboutPage(SettingsMovie& root);

    MovieButton& Vesk() { return *btnVesk; }
    MovieButton& Glimfen() { return *btnGlimfen; }

private:
    MovieButton* btnVesk;
    MovieButton* btnGlimfen;
};

// The counter: a value between a minus and a plus button. While a button is held the value
// steps once per frame, never past its range; a step above 1 shows minutes and seconds.
#pragma once

#include <movie/MovieButton.h>

class MovieCounter : public MovieClip {
public:
    static constexpr double Width = 78;
    static constexpr double Height = 20;

    explicit MovieCounter(std::string name);

    // cnt: the text as it came from the host, or a number after the first step.
    std::string cnt;

    // Stores the range and step, clears the held buttons, pulls cnt into the range and
    // starts stepping; until then the counter shows nothing and its buttons do nothing.
    void Init(double minimum, double maximum, double step);
    bool Initialized() const { return initialized; }

    std::string Val() const { return GetVariable("val"); }
    MovieButton& Dec() { return *btnDec; }
    MovieButton& Inc() { return *btnInc; }

    void OnEnterFrame() override;

private:
    MovieButton* btnDec;
    MovieButton* btnInc;
    double min = 0;
    double max = 0;
    double step = 1;
    bool doInc = false;
    bool doDec = false;
    bool initialized = false;
};

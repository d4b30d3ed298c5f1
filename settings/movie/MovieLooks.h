// The settings movie's look: its colours, text formats and the labelled buttons of the tabs,
// OK, Cancel and the test button.
#pragma once

#include <movie/MovieButton.h>
#include <movie/MovieCanvas.h>

namespace MovieLooks {

constexpr MovieColor LabelNormal{46, 23, 245};
constexpr MovieColor LabelOver{55, 206, 24};
constexpr MovieColor LabelPressed{255, 255, 0};
constexpr MovieColor RowNormal{153, 37, 253};
constexpr MovieColor RowChosen{217, 55, 41};
constexpr MovieColor White{255, 255, 255};
constexpr MovieColor Caption{38, 44, 92};
constexpr MovieColor Panel{238, 243, 251};
constexpr MovieColor PanelEdge{165, 182, 216};
constexpr MovieColor Control{54, 78, 150};
constexpr MovieColor ControlEdge{30, 44, 96};

MovieTextFormat LabelFormat(MovieColor color);
MovieTextFormat CaptionFormat(MovieTextFormat::Align align = MovieTextFormat::Align::Right);

enum class ButtonShape { Tab, Plain };

// A button of width by height showing label in "Century Gothic" 14 pixels: blue normally,
// green under the pointer, yellow while pressed.
MovieButton* AddLabelButton(MovieClip& parent, const std::string& name, const std::string& label, double x,
                            double y, double width, double height, ButtonShape shape);
// A tab drawn in its under-the-pointer look, for the highlight clip of the visible page.
MovieClip* AddTabHighlight(MovieClip& parent, const std::string& name, const std::string& label, double x, double y,
                           double width, double height);
// A caption of the page pictures, right-aligned so that it ends at x + width.
void AddCaption(MovieClip& parent, const std::string& text, double x, double y, double width,
                MovieTextFormat::Align align = MovieTextFormat::Align::Right);

} // namespace MovieLooks

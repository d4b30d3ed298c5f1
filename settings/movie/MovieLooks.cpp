// The settings movie's labelled buttons and captions.
#include "MovieLooks.h"

#include <movie/MovieShape.h>
#include <movie/MovieTextField.h>

namespace MovieLooks {
namespace {

// Builds the movie's labelled buttons and captions from shapes and text fields. AddLabelButton
// creates a button and has AddLook fill its three looks, which share the face drawn by
// PaintButtonFace and differ in label colour. AddTabHighlight draws the same tab face lit, as a
// plain clip that SettingsMovie shows or hides over the real tab.
void PaintButtonFace(MovieCanvas& canvas, ButtonShape shape, double width, double height, bool lit)
{
    if (shape == ButtonShape::Tab) {
        canvas.VerticalGradient(0, 0, width, height, lit ? Panel : MovieColor{214, 224, 242},
                                lit ? Panel : MovieColor{196, 209, 234});
        canvas.Line(0, 0, width - 1, 0, PanelEdge);
        canvas.Line(0, 0, 0, height - 1, PanelEdge);
        canvas.Line(width - 1, 0, width - 1, height - 1, PanelEdge);
        // A lit tab has no bottom edge and is filled with the panel's own colour, so it appears to
        // open into the panel below it.
        if (!lit)
            canvas.Line(0, height - 1, width - 1, height - 1, PanelEdge);
        return;
    }
    canvas.VerticalGradient(0, 0, width, height, {250, 251, 255}, {214, 223, 243});
    canvas.FrameRect(0, 0, width, height, PanelEdge);
}

// Reads the size from the button, so the button must have its final width and height before this
// is called.
void AddLook(MovieButton& button, MovieButton::Look look, const std::string& label, MovieColor color,
             ButtonShape shape, bool lit)
{
    const double width = button.width;
    const double height = button.height;
    // The painter runs later, when the shape is drawn, so it captures shape, size and lit by
    // value; references to these locals would dangle by then.
    MovieShape* face = button.SetLook<MovieShape>(
        look, "", [=](MovieCanvas& canvas) { PaintButtonFace(canvas, shape, width, height, lit); });
    MovieTextFormat format = LabelFormat(color);
    // Centres a line of 20 pixels in the face: a height of 24 puts the text at 2, a tab of 23 at
    // 1.5.
    face->Add<MovieTextField>("", width, height, format, label)->y = (height - 20) / 2;
}

} // namespace

MovieTextFormat LabelFormat(MovieColor color)
{
    MovieTextFormat format;
    format.font = "Century Gothic";
    format.size = 14;
    format.color = color;
    format.align = MovieTextFormat::Align::Center;
    return format;
}

MovieTextFormat CaptionFormat(MovieTextFormat::Align align)
{
    MovieTextFormat format;
    format.font = "Century Gothic";
    format.size = 14;
    format.color = Caption;
    format.align = align;
    return format;
}

MovieButton* AddLabelButton(MovieClip& parent, const std::string& name, const std::string& label, double x,
                            double y, double width, double height, ButtonShape shape)
{
    auto* button = parent.Add<MovieButton>(name, width, height);
    button->x = x;
    button->y = y;
    AddLook(*button, MovieButton::Look::Normal, label, LabelNormal, shape, false);
    AddLook(*button, MovieButton::Look::Over, label, LabelOver, shape, false);
    AddLook(*button, MovieButton::Look::Pressed, label, LabelPressed, shape, false);
    return button;
}

MovieClip* AddTabHighlight(MovieClip& parent, const std::string& name, const std::string& label, double x, double y,
                           double width, double height)
{
    auto* highlight = parent.Add<MovieShape>(
        name, [=](MovieCanvas& canvas) { PaintButtonFace(canvas, ButtonShape::Tab, width, height, true); });
    highlight->x = x;
    highlight->y = y;
    // Same offset and format as in AddLook, so the label does not shift when the highlight covers
    // the tab.
    highlight->Add<MovieTextField>("", width, height, LabelFormat(LabelOver), label)->y = (height - 20) / 2;
    return highlight;
}

void AddCaption(MovieClip& parent, const std::string& text, double x, double y, double width,
                MovieTextFormat::Align align)
{
    auto* caption = parent.Add<MovieTextField>("", width, 22, CaptionFormat(align), text);
    caption->x = x;
    caption->y = y;
}

} // namespace MovieLooks

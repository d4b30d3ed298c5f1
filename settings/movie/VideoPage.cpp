// The video page: asking for the modes, the two lists and the self-test.
#include "VideoPage.h"

#include "MovieLooks.h"
#include "SettingsMovie.h"

#include <movie/MovieNumber.h>
#include <movie/MovieShape.h>

#include <cmath>
#include <limits>

namespace {

// Runs the video page as a small request cycle. The first frame sends GetResolutions, and later
// frames build each list once its answer appears in res or col. A finished self-test resets the
// lists' flags, so the next frame asks again. The chosen texts live in the page variables txtRes
// and txtCol, which the lists write, the button fields show and Save sends.
constexpr double ListButtonHeight = 22;

// A list button: the chosen item in a field bound to the page variable, and an arrow in
// the 30 pixels on its right.
MovieButton* AddListButton(MovieClip& page, const std::string& name, const std::string& variable, double x, double y,
                           double width)
{
    auto* button = page.Add<MovieButton>(name, width, ListButtonHeight);
    button->x = x;
    button->y = y;
    const std::pair<MovieButton::Look, MovieColor> looks[] = {{MovieButton::Look::Normal, MovieLooks::PanelEdge},
                                                               {MovieButton::Look::Over, MovieLooks::LabelOver},
                                                               {MovieButton::Look::Pressed, {230, 200, 0}}};
    // The painter needs its own copy of the edge colour: edge = edge is used because C++17 does
    // not let a lambda capture a structured binding by its plain name.
    for (const auto& [look, edge] : looks)
        button->SetLook<MovieShape>(look, "", [width, edge = edge](MovieCanvas& canvas) {
            canvas.FillRect(0, 0, width, ListButtonHeight, MovieLooks::White);
            canvas.FrameRect(0, 0, width, ListButtonHeight, edge);
            canvas.FillRect(width - 24, 3, 21, ListButtonHeight - 6, MovieLooks::Control);
            // Each line is a pixel shorter at both ends than the one above, from width - 18 to
            // width - 9 down to width - 14 to width - 13, which makes a downward arrow.
            for (int row = 0; row < 5; ++row)
                canvas.Line(width - 18 + row, 9 + row, width - 9 - row, 9 + row, MovieLooks::White);
        });
    MovieTextFormat format;
    format.font = "Arial";
    format.size = 14;
    format.bold = true;
    format.color = MovieLooks::RowNormal;
    format.align = MovieTextFormat::Align::Center;
    auto* field = button->Add<MovieTextField>("", width - 30, ListButtonHeight, format);
    // The variable must be the one MovieDropDown::SetIndex writes, made from the button's name:
    // "btnRes" gives "txtRes". Under another name the choice would not show.
    field->Bind(&page, variable);
    return button;
}

// "a|b|c" into a, b and c.
std::vector<std::string> CutAtBars(const std::string& text)
{
    // Returns at least one part: an empty text gives one empty part and "a|" gives "a" and an
    // empty one, so callers may use back() without a test.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// A list position as the host sends it; no row for an empty or unreadable text, nor for a number
// beyond every row that an int can count.
int Position(const std::string& text)
{
    const double value = MovieNumber(text);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. Anything above -1 is cut towards zero, so -0.5 gives row 0 and 1.9 gives row 1.
    if (text.empty() || std::isnan(value) || value <= -1 || value >= std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(value);
}

// The page picture: a screen on its stand, showing a lake.
void PaintScreen(MovieCanvas& canvas)
{
    const double x = 40;
    const double y = 196;
    canvas.FillRect(x, y, 170, 118, MovieLooks::ControlEdge);
    canvas.VerticalGradient(x + 7, y + 7, 156, 60, {96, 150, 214}, {206, 226, 246});
    for (int column = 0; column < 156; ++column) {
        // The two waves keep ridge between 9 and 35, so after the factor 0.6 the hills rise 5.4 to
        // 21 pixels, all inside the 60 pixels of sky.
        const double ridge = 22 + 9 * std::sin(column * 0.045 + 0.7) + 4 * std::sin(column * 0.16);
        canvas.FillRect(x + 7 + column, y + 7 + 60 - ridge * 0.6, 1, ridge * 0.6, {84, 120, 104});
    }
    canvas.VerticalGradient(x + 7, y + 67, 156, 44, {64, 110, 164}, {28, 58, 108});
    canvas.FillRect(x + 72, y + 118, 26, 16, {92, 106, 150});
    canvas.FillRect(x + 46, y + 134, 78, 6, {92, 106, 150});
}

} // namespace

VideoPage::VideoPage(SettingsMovie& root) : MovieClip("video"), root(root)
{
    Add<MovieShape>("", PaintScreen);
    MovieLooks::AddCaption(*this, "Resolution", 250, 236.65, 115);
    MovieLooks::AddCaption(*this, "Color depth", 290, 323.85, 123);
    btnTest = MovieLooks::AddLabelButton(*this, "btnTest", "Test my system for optimal settings", 227.45, 167.25,
                                         262, 24, MovieLooks::ButtonShape::Plain);
    btnRes = AddListButton(*this, "btnRes", "txtRes", 373.2, 234.65, 120);
    btnCol = AddListButton(*this, "btnCol", "txtCol", 421.65, 321.85, 70);
    // The lists lie over everything else on the page.
    pnlCol = Add<MovieDropDown>("pnlCol", root);
    // Added after pnlCol so that it lies over it: with four modes the open list is 110 high and
    // reaches from 234.65 to 344.65, past the top of the colour button at 321.85.
    pnlRes = Add<MovieDropDown>("pnlRes", root);

    btnTest->onPress = [this] {
        // this->root is the member; plain root would name the constructor's parameter, which the
        // lambda does not capture.
        if (this->root.processed)
            return;
        // Clears an earlier result first, so that it is not taken for the end of this test.
        this->root.SetVariable("test", "");
        this->root.Send("Test");
    };
    btnRes->onPress = [this] {
        // The open list covers its own button. Without this test the press that closes the list
        // would reach the button and open it again.
        if (!this->root.processed)
            pnlRes->Show();
    };
    btnCol->onPress = [this] {
        if (!this->root.processed)
            pnlCol->Show();
    };
}

void VideoPage::OnEnterFrame()
{
    if (!pnlRes->initialized) {
        if (!pnlRes->requestSent) {
            // Both answers are cleared before the one request that fills them, so the lists cannot
            // be rebuilt from old values.
            root.SetVariable("res", "");
            root.SetVariable("col", "");
            root.Send("GetResolutions");
            pnlRes->requestSent = true;
            pnlCol->requestSent = true;
        }
        const std::string res = root.GetVariable("res");
        // Read in the same frame as the request too, so an answer given during Send is used at
        // once.
        if (pnlRes->requestSent && !res.empty()) {
            // The last part is the chosen position and not a mode: "800x600|1024x768|1" gives two
            // rows with the second chosen.
            std::vector<std::string> items = CutAtBars(res);
            const std::string current = items.back();
            items.pop_back();
            pnlRes->Init(*btnRes, std::move(items), Position(current));
        }
    }
    const std::string col = root.GetVariable("col");
    // The depths are fixed and col brings just the position, so "1" chooses "32".
    if (!pnlCol->initialized && pnlCol->requestSent && !col.empty())
        pnlCol->Init(*btnCol, {"16", "32"}, Position(col));
    const std::string test = root.GetVariable("test");
    if (!test.empty()) {
        // Handled after the lists, so the reset takes effect on the next frame, which clears res
        // and col and sends GetResolutions again.
        if (test == "done") {
            // Asked again, and both lists rebuilt from the stored mode.
            pnlRes->requestSent = pnlRes->initialized = false;
            pnlCol->requestSent = pnlCol->initialized = false;
        }
        // Any result is used up here, so one "done" causes one new request.
        root.SetVariable("test", "");
    }
}

// The flag has to last for the whole press, because the buttons beneath the list test it after the
// list has closed.
void VideoPage::OnMouseUp() { root.processed = false; }

// Sends the shown texts and not the positions, for example "1024x768|32".
void VideoPage::Save() { root.Send("SaveVideo", GetVariable("txtRes") + "|" + GetVariable("txtCol")); }

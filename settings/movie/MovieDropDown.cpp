// Drop-down lists: rows, the chosen row and the press that closes them.
#include "MovieDropDown.h"

#include "MovieLooks.h"
#include "SettingsMovie.h"

#include <cmath>

// Keeps a list hidden until Show, and hides it again on the next press anywhere. Init lays the
// list over its button and builds the rows, and SetIndex recolours them and writes the chosen text
// into the parent's variable. A press taken by the open list raises root.processed, which the
// button handlers check before they act and which VideoPage::OnMouseUp lowers again.
MovieDropDown::MovieDropDown(std::string name, SettingsMovie& root) : MovieClip(std::move(name)), root(root)
{
    visible = false;
}

void MovieDropDown::Init(MovieButton& button, std::vector<std::string> newItems, int current)
{
    parentButton = &button;
    x = button.x;
    y = button.y;
    const double width = button.width;
    items = std::move(newItems);
    RemoveChildren();
    // rows points at the text fields that RemoveChildren has just dropped, so the two are emptied
    // together.
    rows.clear();
    MovieTextFormat format;
    format.font = "Arial";
    format.size = 14;
    format.bold = true;
    format.italic = true;
    format.align = MovieTextFormat::Align::Center;
    format.color = MovieLooks::RowNormal;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = Add<MovieTextField>("", (width - 2) - 30, ih, format, items[i]);
        row->x = 7;
        // The first row starts at 25, below the empty strip of height ih; OnMouseDown subtracts
        // one for the same strip.
        row->y = (i + 1) * ih + 5;
        rows.push_back(row);
    }
    frameWidth = width - 2;
    frameHeight = (items.size() + 1) * ih + 10;
    SetIndex(current);
    initialized = true;
}

void MovieDropDown::SetIndex(int i)
{
    index = i;
    // Stays empty when no row matches, so an index of -1 also clears the button's text.
    std::string chosen;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool match = static_cast<int>(row) == i;
        rows[row]->format.color = match ? MovieLooks::RowChosen : MovieLooks::RowNormal;
        if (match)
            chosen = items[row];
    }
    if (parentButton && Parent())
        Parent()->SetVariable("txt" + parentButton->Name().substr(3), chosen);
}

void MovieDropDown::Show()
{
    if (!items.empty())
        visible = true;
}

void MovieDropDown::OnMouseDown()
{
    if (!visible)
        return;
    root.processed = true;
    // Only the height counts: a press beside the list at a row's height chooses that row.
    const int row = static_cast<int>(std::floor(MouseY() / ih)) - 1;
    if (row >= 0 && row < static_cast<int>(items.size()))
        SetIndex(row);
    visible = false;
}

void MovieDropDown::Draw(MovieCanvas& canvas) const
{
    canvas.FillRect(0, 0, frameWidth, frameHeight, {120, 92, 196});
    canvas.FillRect(2, 2, frameWidth - 4, frameHeight - 4, {251, 249, 255});
}

// The drop-down list: opened by its button, one row per item made at run time below an
// empty top row that lies over the button. While it is open, any press on the stage is its:
// the row at the pointer's height is chosen, and the list closes.
#pragma once

#include <movie/MovieButton.h>
#include <movie/MovieTextField.h>

#include <string>
#include <vector>

class SettingsMovie;

class MovieDropDown : public MovieClip {
public:
    MovieDropDown(std::string name, SettingsMovie& root);

    std::vector<std::string> items;
    int index = -1;
    const double ih = 20;
    bool requestSent = false;
    bool initialized = false;

    // Takes the button's place and width, makes one row per item and chooses current.
    void Init(MovieButton& button, std::vector<std::string> newItems, int current);
    // Chooses row i (none for a number outside the rows) and shows its text in the page's
    // field of the button: "txt" and the button's name without its first three letters.
    void SetIndex(int i);
    void Show();

    const std::vector<MovieTextField*>& Rows() const { return rows; }

    void OnMouseDown() override;
    void Draw(MovieCanvas& canvas) const override;

private:
    SettingsMovie& root;
    MovieButton* parentButton = nullptr;
    std::vector<MovieTextField*> rows;
    double frameWidth = 0;
    double frameHeight = 0;
};

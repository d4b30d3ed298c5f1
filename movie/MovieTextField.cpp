// Text fields: what they show and how.
#include "MovieTextField.h"

MovieTextField::MovieTextField(std::string name, double width, double height, MovieTextFormat format, std::string text)
    : MovieClip(std::move(name)), width(width), height(height), format(std::move(format)), text(std::move(text))
{
}

// The scope is not owned and must outlive the binding; a null scope returns the field to its own
// text.
void MovieTextField::Bind(const MovieClip* newScope, std::string newVariable)
{
    scope = newScope;
    variable = std::move(newVariable);
}

// Read at each draw, so a changed variable shows without notice. An unset one shows as empty, not
// as the field's text.
std::string MovieTextField::Shown() const { return scope ? scope->GetVariable(variable) : text; }

void MovieTextField::Draw(MovieCanvas& canvas) const { canvas.Text(Shown(), format, 0, 0, width, height); }

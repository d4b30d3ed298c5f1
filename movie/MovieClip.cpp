// Clips: their tree, their variables and where they are on the stage.
#include "MovieClip.h"

#include "MovieStage.h"

MovieClip::MovieClip(std::string name) : name(std::move(name)) {}

MovieClip::~MovieClip() = default;

// Climbs to the root, the one clip whose stage pointer is set. The result is null while the tree
// has not been given to a stage.
MovieStage* MovieClip::Stage() const
{
    const MovieClip* clip = this;
    while (clip->parent)
        clip = clip->parent;
    return clip->stage;
}

// Takes ownership and sets the way back up. The list holds pointers, so its growth does not move
// the clips, and the pointer Add returns stays valid until the child is removed.
void MovieClip::Attach(std::unique_ptr<MovieClip> child)
{
    child->parent = this;
    children.push_back(std::move(child));
}

void MovieClip::RemoveChildren() { children.clear(); }

std::string MovieClip::GetVariable(const std::string& variable) const
{
    auto found = variables.find(variable);
    return found == variables.end() ? std::string() : found->second;
}

void MovieClip::SetVariable(const std::string& variable, const std::string& value) { variables[variable] = value; }

// Worked out from the parents on each call: x = 10 in a parent at 100 gives 110.
double MovieClip::StageX() const { return x + (parent ? parent->StageX() : 0.0); }

double MovieClip::StageY() const { return y + (parent ? parent->StageY() : 0.0); }

double MovieClip::MouseX() const
{
    MovieStage* root = Stage();
    return (root ? root->MouseX() : 0.0) - StageX();
}

double MovieClip::MouseY() const
{
    MovieStage* root = Stage();
    return (root ? root->MouseY() : 0.0) - StageY();
}

bool MovieClip::IsShown() const { return visible && (parent == nullptr || parent->IsShown()); }

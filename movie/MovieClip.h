// A clip of the stage: a position in its parent, visibility, its own variables, child clips
// drawn above its own drawing in the order they were added, and the clip events (every frame,
// every mouse press and release anywhere on the stage) that a movie's clip kinds override.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class MovieCanvas;
class MovieStage;

class MovieClip {
public:
    explicit MovieClip(std::string name = {});
    virtual ~MovieClip();
    MovieClip(const MovieClip&) = delete;
    MovieClip& operator=(const MovieClip&) = delete;

    const std::string& Name() const { return name; }
    MovieClip* Parent() const { return parent; }
    MovieStage* Stage() const;

    double x = 0;
    double y = 0;
    bool visible = true;

    template <class Clip, class... Args> Clip* Add(Args&&... args)
    {
        auto clip = std::make_unique<Clip>(std::forward<Args>(args)...);
        Clip* added = clip.get();
        Attach(std::move(clip));
        return added;
    }
    void RemoveChildren();
    const std::vector<std::unique_ptr<MovieClip>>& Children() const { return children; }

    // The clip's variables: text, empty when never set.
    std::string GetVariable(const std::string& variable) const;
    void SetVariable(const std::string& variable, const std::string& value);

    // The clip's origin on the stage, and the pointer in the clip's own coordinates.
    double StageX() const;
    double StageY() const;
    double MouseX() const;
    double MouseY() const;
    // Visible, and so are all its parents.
    bool IsShown() const;

    virtual void OnEnterFrame() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // The clip's own drawing, in its coordinates, below its children.
    virtual void Draw(MovieCanvas&) const {}

protected:
    friend class MovieStage;
    void Attach(std::unique_ptr<MovieClip> child);

private:
    std::string name;
    MovieClip* parent = nullptr;
    MovieStage* stage = nullptr; // the root's only
    std::vector<std::unique_ptr<MovieClip>> children;
    std::map<std::string, std::string> variables;
};

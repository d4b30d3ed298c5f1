// What a host sees of the movie control: its size, its context-menu switch, the FSCommand
// event and SetVariable on the root timeline.
#pragma once

#include <functional>
#include <string>

class IShockwaveFlash {
public:
    using FSCommandHandler = std::function<void(const std::string& command, const std::string& argument)>;

    virtual ~IShockwaveFlash() = default;
    virtual void SetSize(int width, int height) = 0;
    // The control's Menu property (dispatch id 135).
    virtual void SetMenu(bool menu) = 0;
    virtual void SetOnFSCommand(FSCommandHandler handler) = 0;
    virtual void SetVariable(const std::string& variable, const std::string& value) = 0;
};

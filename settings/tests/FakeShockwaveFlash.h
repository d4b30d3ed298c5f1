// The movie control as the host's tests see it: the variables the host set, in order, and
// the FSCommand handler the host connected (empty until it does).
#pragma once

#include <movie/IShockwaveFlash.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeShockwaveFlash : public IShockwaveFlash {
public:
    void SetSize(int w, int h) override
    {
        width = w;
        height = h;
    }
    void SetMenu(bool newMenu) override { menu = newMenu; }
    void SetOnFSCommand(FSCommandHandler newHandler) override { handler = std::move(newHandler); }
    void SetVariable(const std::string& variable, const std::string& value) override
    {
        variables[variable] = value;
        set.emplace_back(variable, value);
    }

    // Sends a command as the movie would; false when the host never connected its handler.
    bool Send(const std::string& command, const std::string& argument = {})
    {
        if (!handler)
            return false;
        handler(command, argument);
        return true;
    }

    int width = 192;
    int height = 192;
    bool menu = true;
    FSCommandHandler handler;
    std::map<std::string, std::string> variables;
    std::vector<std::pair<std::string, std::string>> set;
};

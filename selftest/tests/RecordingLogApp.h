// A framework application that keeps every text its log receives and records its hook calls in
// the same list, so that a test reads the order of steps and messages; each hook can be given a
// result or an action.
#pragma once

#include <selftest/CDX6LogApp.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class RecordingLogApp : public CDX6LogApp {
public:
    std::vector<std::string> lines;
    int frames = 0;
    HRESULT oneTimeSceneInitResult = 0;
    std::function<HRESULT()> onInitDeviceObjects;
    std::function<HRESULT(int frame)> onProcessFrame; // frame counts from 1

    void Log(const char* text) override { lines.push_back(text); }
    HRESULT OneTimeSceneInit() override
    {
        lines.push_back("OneTimeSceneInit");
        return oneTimeSceneInitResult;
    }
    HRESULT InitDeviceObjects() override
    {
        lines.push_back("InitDeviceObjects");
        return onInitDeviceObjects ? onInitDeviceObjects() : 0;
    }
    HRESULT RestoreDeviceObjects() override
    {
        lines.push_back("RestoreDeviceObjects");
        return 0;
    }
    HRESULT DeleteDeviceObjects() override
    {
        lines.push_back("DeleteDeviceObjects");
        return 0;
    }
    HRESULT FinalCleanup() override
    {
        lines.push_back("FinalCleanup");
        return 0;
    }
    HRESULT ProcessFrame() override
    {
        lines.push_back("ProcessFrame");
        ++frames;
        return onProcessFrame ? onProcessFrame(frames) : 0;
    }

    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

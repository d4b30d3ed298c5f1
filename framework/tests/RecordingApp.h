// An application whose hooks record their calls into one log, shared with the mocks, so that a
// test can read the order of hooks and device calls; each hook can be given a result and an
// action.
#pragma once

#include <framework/CDX6App.h>

#include <functional>
#include <string>
#include <vector>

class RecordingApp : public CDX6App {
public:
    std::vector<std::string> log;
    std::vector<double> frameTimes;
    HRESULT oneTimeSceneInitResult = 0;
    HRESULT initDeviceObjectsResult = 0;
    HRESULT restoreDeviceObjectsResult = 0;
    std::function<HRESULT(int frame)> onProcessFrame; // frame counts from 1
    std::function<void()> onOneTimeSceneInit;
    std::function<void()> onInitDeviceObjects;
    std::function<void()> onDeleteDeviceObjects;

    HRESULT OneTimeSceneInit() override
    {
        log.push_back("OneTimeSceneInit");
        if (onOneTimeSceneInit)
            onOneTimeSceneInit();
        return oneTimeSceneInitResult;
    }
    HRESULT InitDeviceObjects() override
    {
        log.push_back("InitDeviceObjects");
        if (onInitDeviceObjects)
            onInitDeviceObjects();
        return initDeviceObjectsResult;
    }
    HRESULT RestoreDeviceObjects() override
    {
        log.push_back("RestoreDeviceObjects");
        return restoreDeviceObjectsResult;
    }
    HRESULT DeleteDeviceObjects() override
    {
        log.push_back("DeleteDeviceObjects");
        if (onDeleteDeviceObjects)
            onDeleteDeviceObjects();
        return 0;
    }
    HRESULT FinalCleanup() override
    {
        log.push_back("FinalCleanup");
        return 0;
    }
    HRESULT ProcessFrame() override
    {
        log.push_back("ProcessFrame");
        frameTimes.push_back(frameTimeMs);
        return onProcessFrame ? onProcessFrame(static_cast<int>(frameTimes.size())) : 0;
    }

    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log)
            n += e == entry;
        return n;
    }
};

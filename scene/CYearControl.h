// The timetable of a scene's animated picture objects: built once from the scene's events file,
// it draws, layer by layer, the objects whose span holds the current month, each with its
// progress through that span.
#pragma once

#include <platform/d3d.h>

#include <vector>

class IYearControlCallback;

class CYearControl {
public:
    // A scene object: its layer and the months of its span; the kinds draw it for a progress.
    class CObject {
    public:
        virtual ~CObject() = default;
        // progress 0 .. 1 through the span.
        virtual HRESULT Draw(IDirect3DDevice3* device, float progress) = 0;

        int layer = 0;
        float start = 0.0f;
        float end = 0.0f;
    };

    // Parses the events file's text; never fails. A text without a "yearcontrol" root gives no
    // objects, and events of unknown kinds are skipped.
    CYearControl(const char* text, IYearControlCallback* callback);
    ~CYearControl();
    CYearControl(const CYearControl&) = delete;
    CYearControl& operator=(const CYearControl&) = delete;

    // Draws, in file order, the objects of that layer whose span holds the month (both bounds
    // inclusive); the first negative result of an object's Draw ends the walk and is returned.
    HRESULT Draw(IDirect3DDevice3* device, float month, int layer);

    IYearControlCallback* callback;
    std::vector<CObject*> objects;  // owned, in the order of the events
};

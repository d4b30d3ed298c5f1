// The factory through which the year control turns each event of a timetable into a scene
// object; the scene engine implements it.
#pragma once

#include <scene/CYearControl.h>

class TiXmlElement;

class IYearControlCallback {
public:
    // The object of that kind for the event element, or null for a kind it does not know.
    virtual CYearControl::CObject* CreateObject(const char* kind, float start, float end,
                                                const TiXmlElement* element) = 0;

protected:
    ~IYearControlCallback() = default;
};

// The kit's drawing entry points. The kit calls them for its annotation; the program that
// hosts the kit supplies their bodies (they draw on its device).
#pragma once

#include <steer/Vec3.h>

#include <cstdint>

struct IDirect3DDevice3;

namespace OpenSteer {

class SimpleVehicle;

// The device every drawing call goes to.
void setDrawDevice(IDirect3DDevice3* device);
void iDrawLine(const Vec3& start, const Vec3& end, const Color& color);
void drawLine(const Vec3& start, const Vec3& end, const Color& color);
void iDrawTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
void drawCircleOrDisk(float radius, const Vec3& axis, const Vec3& center, const Color& color,
                      std::int32_t segments, bool filled, bool in3d);
// The vehicle seen from above: a triangle along its heading inside a circle of its radius.
void drawBasic2dCircularVehicle(const SimpleVehicle& vehicle, const Color& color);
// A line kept until drawAllDeferredLines: the way to draw while the kit updates.
void deferredDrawLine(const Vec3& start, const Vec3& end, const Color& color);
void drawAllDeferredLines();
void drawAllDeferredCirclesOrDisks();
void warnIfInUpdatePhase(const char* name);

// An annotation line: drawn at once while the kit draws, deferred while it updates.
void annotationLine(const Vec3& start, const Vec3& end, const Color& color);

} // namespace OpenSteer

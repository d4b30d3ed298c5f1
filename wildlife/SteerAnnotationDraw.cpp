// The steering kit's drawing functions on the Direct3D 6 device: lines, triangles, circles
// and disks as short lists of pre-lit vertices, drawn with the diffuse colour alone and every
// texture stage beyond the first switched off, and the kit's deferred lines and circles.
#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>
#include <steer/SimpleVehicle.h>

#include <framework/CTextureGuard.h>
#include <framework/CTextureStageStateGuard.h>

#include <platform/d3d.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace OpenSteer {
namespace {

struct DeferredLine {
    Vec3 startPoint;
    Vec3 endPoint;
    Color color;
};

struct DeferredCircle {
    float radius;
    Vec3 axis;
    Vec3 center;
    Color color;
    std::int32_t segments;
    bool filled;
    bool in3d;
};

// A fixed limit per flush: once 3000 lines are waiting, deferredDrawLine drops further ones with a
// warning and keeps those already stored.
constexpr int kDeferredLineCapacity = 3000;
constexpr int kDeferredCircleCapacity = 500;

// Set through setDrawDevice and null until then. No reference is taken here, so the caller must
// keep the device alive while anything draws, or set null first.
IDirect3DDevice3* drawDevice = nullptr;
DeferredLine deferredLines[kDeferredLineCapacity];
std::int32_t deferredLineCount = 0;
DeferredCircle deferredCircles[kDeferredCircleCapacity];
std::int32_t deferredCircleCount = 0;

// One primitive's vertices, owned until its draw call has returned. All count entries are sent to
// the device, so they must all be filled in.
struct LVertexList {
    std::unique_ptr<D3DLVERTEX[]> vertices;
    std::int32_t count;
    Color color;
};

// Truncates rather than rounds, so 0.5 gives 127. The mask wraps instead of clamping: 1.1 gives
// 280 and ends as 24, so components belong in 0 to 1. The step through a signed integer keeps a
// negative value defined.
DWORD ColorByte(float value) { return static_cast<DWORD>(static_cast<std::int32_t>(value * 255.0f)) & 0xFF; }

D3DLVERTEX makeLVertex(const Vec3& position, const Color& color, float alpha)
{
    D3DLVERTEX v{};
    v.x = position.x;
    v.y = position.y;
    v.z = position.z;
    // Packed as alpha, red, green, blue from the top byte down: opaque Color(1, 0, 0) becomes
    // 0xFFFF0000.
    v.color = (ColorByte(alpha) << 24) | (ColorByte(color.x) << 16) | (ColorByte(color.y) << 8) | ColorByte(color.z);
    v.specular = 0xFFFFFFFF;
    return v;
}

LVertexList MakeList(std::int32_t count, const Color& color)
{
    return {std::make_unique<D3DLVERTEX[]>(count), count, color};
}

struct StageSetting {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};

// The annotation's stage set-up, in the order it is made (and undone in reverse): the diffuse
// colour and alpha alone, every stage after the first off.
constexpr StageSetting kAnnotationStages[] = {
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},    {2, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},    {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
};

// Stages whose textures are saved and cleared; stage 2's is left alone.
constexpr DWORD kClearedTextureStages[] = {0, 1, 3};

HRESULT drawVertexList(const LVertexList& list, D3DPRIMITIVETYPE type)
{
    IDirect3DDevice3* device = drawDevice;
    if (!device)
        return E_FAIL;
    // The guards put everything back in reverse order when they go out of scope.
    std::optional<CTextureGuard> textures[std::size(kClearedTextureStages)];
    for (std::size_t i = 0; i < std::size(kClearedTextureStages); ++i) {
        // The guard has to exist before the texture is cleared, or it would find the cleared state
        // and put that back. The optional lets the array be declared first and each guard be built
        // with its own stage.
        textures[i].emplace(device, kClearedTextureStages[i]);
        device->SetTexture(kClearedTextureStages[i], nullptr);
    }
    std::optional<CTextureStageStateGuard> stages[std::size(kAnnotationStages)];
    for (std::size_t i = 0; i < std::size(kAnnotationStages); ++i) {
        const StageSetting& s = kAnnotationStages[i];
        stages[i].emplace(device, s.stage, s.type);
        device->SetTextureStageState(s.stage, s.type, s.value);
    }
    // The result is taken before the guards are destroyed, so the draw itself still runs with the
    // annotation's stages. The vertices are lit but not transformed, so the device's current
    // matrices apply to them.
    return device->DrawPrimitive(type, D3DFVF_LVERTEX, list.vertices.get(), static_cast<DWORD>(list.count), 0);
}

} // namespace

void setDrawDevice(IDirect3DDevice3* device) { drawDevice = device; }

void iDrawLine(const Vec3& start, const Vec3& end, const Color& color)
{
    // The warning does not stop the line: it is still drawn at once. Code that runs during an
    // update can queue through deferredDrawLine instead.
    if (OpenSteerDemo::updatePhaseActive())
        warnIfInUpdatePhase("iDrawLine");
    LVertexList list = MakeList(2, color);
    list.vertices[0] = makeLVertex(start, color, 1.0f);
    list.vertices[1] = makeLVertex(end, color, 1.0f);
    // The result is dropped, so without a device the line is silently missing.
    drawVertexList(list, D3DPT_LINELIST);
}

void drawLine(const Vec3& start, const Vec3& end, const Color& color) { iDrawLine(start, end, color); }

void iDrawTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color)
{
    if (OpenSteerDemo::updatePhaseActive())
        warnIfInUpdatePhase("iDrawTriangle");
    LVertexList list = MakeList(3, color);
    list.vertices[0] = makeLVertex(a, color, 1.0f);
    list.vertices[1] = makeLVertex(b, color, 1.0f);
    list.vertices[2] = makeLVertex(c, color, 1.0f);
    drawVertexList(list, D3DPT_TRIANGLELIST);
}

void drawCircleOrDisk(float radius, const Vec3& axis, const Vec3& center, const Color& color,
                      std::int32_t segments, bool filled, bool in3d)
{
    LocalSpace ls;
    // In 3D the circle lies in the plane perpendicular to axis, with the local up along it.
    // Otherwise it is horizontal around center and axis is ignored, which is why
    // drawBasic2dCircularVehicle can pass a zero vector.
    if (in3d) {
        ls.setUp(axis.normalize());
        ls.setForward(findPerpendicularIn3d(axis).normalize());
        ls.setPosition(center);
        ls.setUnitSideFromForwardAndUp();
    }
    Vec3 p(radius, 0, 0);
    // segments must be positive. Ten of them give steps of about 0.628 radians, or 36 degrees.
    const float step = 6.2831855f / static_cast<float>(segments);
    float sine = 0, cosine = 0;

    // The loop below runs once more than there are segments, to come back to the starting point
    // and close the outline; a disk adds its centre as the first vertex of the fan. Ten segments
    // therefore need 11 or 12 vertices.
    LVertexList list = MakeList(filled ? segments + 2 : segments + 1, color);
    std::int32_t n = 0;
    if (filled)
        list.vertices[n++] = makeLVertex(in3d ? ls.position() : center, color, 1.0f);
    for (std::int32_t i = 0; i <= segments; ++i) {
        list.vertices[n++] = makeLVertex(in3d ? ls.globalizePosition(p) : p + center, color, 1.0f);
        // The sine and cosine are worked out on the first pass and reused, as every step turns by
        // the same angle.
        if (sine == 0 && cosine == 0) {
            sine = std::sin(step);
            cosine = std::cos(step);
        }
        // Turns p about the y axis by one step: with ten segments (r, 0, 0) moves to about (0.81r,
        // 0, -0.59r). Each point comes from the one before, so rounding adds up slightly and the
        // last only nearly meets the first.
        p = Vec3(p.x * cosine + p.z * sine, p.y, p.z * cosine - p.x * sine);
    }
    drawVertexList(list, filled ? D3DPT_TRIANGLEFAN : D3DPT_LINESTRIP);
}

void drawBasic2dCircularVehicle(const SimpleVehicle& vehicle, const Color& color)
{
    const float r = vehicle.radius();
    const Vec3& P = vehicle.position();
    // Lifts the figure by a twentieth of the radius, so that it does not lie in the same plane as
    // a surface at the bird's position.
    const Vec3 u(0, 0.05f * r, 0);
    const Vec3 f = vehicle.forward() * r;
    const Vec3 s = vehicle.side() * (0.5f * r);
    // The rear corners lie 0.866r back and 0.5r to the side, which is r from the centre (0.75 +
    // 0.25 = 1). With the nose r ahead, all three corners touch the circle drawn below.
    const Vec3 b = vehicle.forward() * (-0.8660254f * r);
    iDrawTriangle(P + f + u, P + b - s + u, P + b + s + u, color);
    if (OpenSteerDemo::updatePhaseActive())
        warnIfInUpdatePhase("drawXZCircle");
    drawCircleOrDisk(r, Vec3::zero, P + u, Color(1, 1, 1), 20, false, false);
}

void deferredDrawLine(const Vec3& start, const Vec3& end, const Color& color)
{
    if (deferredLineCount < kDeferredLineCapacity) {
        deferredLines[deferredLineCount++] = {start, end, color};
        return;
    }
    OpenSteerDemo::printWarning("overflow in deferredDrawLine buffer");
}

void drawAllDeferredLines()
{
    for (std::int32_t i = 0; i < deferredLineCount; ++i)
        iDrawLine(deferredLines[i].startPoint, deferredLines[i].endPoint, deferredLines[i].color);
    // Emptied after drawing so that the next flush does not repeat these lines. The flush belongs
    // outside the update phase, as iDrawLine would warn for every line in it.
    deferredLineCount = 0;
}

void drawAllDeferredCirclesOrDisks()
{
    for (std::int32_t i = 0; i < deferredCircleCount; ++i) {
        const DeferredCircle& c = deferredCircles[i];
        drawCircleOrDisk(c.radius, c.axis, c.center, c.color, c.segments, c.filled, c.in3d);
    }
    deferredCircleCount = 0;
}

void warnIfInUpdatePhase(const char* name)
{
    const std::string message = std::string("use annotation (during simulation update, do not call ") + name + ")";
    OpenSteerDemo::printWarning(message.c_str());
}

} // namespace OpenSteer

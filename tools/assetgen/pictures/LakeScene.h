// What every scene tells the picture generator: its folder, where the water meets the land in each
// screen column, and how to paint its far view (sky and land that the water mirrors) and its near
// foreground (in front of the water) for a season. Painted from one seed, the geometry is the same
// in every season; only light, colour and snow change.
#pragma once

#include "Canvas.h"

#include <memory>
#include <string>

namespace assetgen {

// The scene's seasons in the order of the saver's season index.
enum Season { kWinter = 0, kSpring = 1, kSummer = 2, kAutumn = 3 };
constexpr Season kSeasons[4] = {kWinter, kSpring, kSummer, kAutumn};
const char* SeasonName(Season season);

// How the lake looks in a season: the colour seen into the water, how much of the sky and land
// it mirrors, and how ripples break the mirror.
struct WaterLook {
    Color deep;               // seen straight down, near the viewer
    float reflectNear = 0.5f; // share of mirrored light at the bottom of the screen
    float reflectFar = 0.9f;  // and at the shoreline
    float darken = 0.8f;      // the mirror is darker than what it mirrors
    float ripple = 1.0f;      // strength of the ripple streaks
    float waves = 0.0f;       // light and dark wave bands, in perspective toward the horizon
};

class LakeScene {
public:
    virtual ~LakeScene() = default;

    // "01/", "02/" or "03/".
    virtual std::string Folder() const = 0;
    // The screen row where the water begins in a column: the line the reflection mirrors at.
    virtual float Waterline(float sx) const = 0;
    // The screen row of the horizon: the sky mirrors about it, the land about its waterline.
    virtual float Horizon() const = 0;
    // The top of the water rectangle (at most the smallest waterline).
    virtual float WaterTop() const = 0;
    // The bottom of the sky rectangle that the clouds scroll in.
    virtual float CloudsBottom() const = 0;
    virtual bool HasIce() const = 0;

    // The sky and the land far beyond the water; alpha 0 where the sky shows, 1 on land.
    virtual void PaintDistant(Season season, Canvas& canvas) const = 0;
    // The screen row the distant land stands on: it mirrors about that row.
    virtual float DistantBase(float sx) const = 0;
    // The land that stands at the water's edge (it mirrors about the waterline), onto a
    // transparent canvas.
    virtual void PaintShore(Season season, Canvas& canvas) const = 0;
    // The foreground in front of the water, onto a transparent canvas.
    virtual void PaintNear(Season season, Canvas& canvas) const = 0;
    virtual WaterLook Water(Season season) const = 0;
};

std::unique_ptr<LakeScene> MakeAutumnLake();      // "01/"
std::unique_ptr<LakeScene> MakeMountainLake();    // "02/"
std::unique_ptr<LakeScene> MakeLighthouseShore(); // "03/"

} // namespace assetgen

// The geometry that the autumn lake's background and its foliage pictures share: the two
// foreground trees and the nine crowns of foliage that grow on their limbs. The crowns' screen
// rectangles and sway pivots are the ones the scene's events file places the foliage at.
#pragma once

namespace assetgen {

struct FoliageClump {
    float left, top, right, bottom; // screen rectangle of the picture
    float pivotX, pivotY;           // where the limb leaves the trunk: the sway turns about it
};

constexpr FoliageClump kAutumnLakeClumps[9] = {
    {0, -10, 260, 200, 62, 300},     // leaves01: left tree, top
    {170, -30, 430, 170, 64, 260},   // leaves02
    {330, 20, 570, 220, 60, 340},    // leaves03: the long limb over the water
    {-30, 140, 210, 340, 56, 420},   // leaves04
    {130, 120, 370, 320, 56, 430},   // leaves05
    {800, -20, 1060, 190, 969, 300}, // leaves06: right tree, top
    {640, 10, 880, 210, 970, 330},   // leaves07
    {850, 150, 1070, 350, 975, 430}, // leaves08
    {700, 150, 920, 340, 975, 440},  // leaves09
};

// The trunks: foot and top of each foreground tree, and the radius at the foot.
struct Trunk {
    float footX, footY, topX, topY, radius;
};
constexpr Trunk kAutumnLakeTrunks[2] = {
    {36, 800, 80, -40, 24},
    {990, 800, 955, -40, 21},
};

} // namespace assetgen

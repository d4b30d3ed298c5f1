/*
 * Checks the left and right gains of a placed source against values worked out by hand. The table
 * keeps the listener at the origin and varies the source, while the last test moves and turns the
 * listener. Distance sets a common gain, minimum / distance, held at 1 inside the minimum and no
 * longer falling beyond the maximum; direction then lowers the far ear.
 */
#include "../spatial.h"

#include <gtest/gtest.h>

namespace dsound {
namespace {

struct PlaceCase {
    const char* name;
    D3DVECTOR position;
    DWORD mode;
    float left;
    float right;
};

class SpatialLaw : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SpatialLaw, AttenuatesByDistanceAndPansByDirection)
{
    const PlaceCase c = GetParam();
    ListenerParams listener;
    listener.position = {0.0f, 0.0f, 0.0f};
    SourceParams source;
    source.position = c.position;
    source.minDistance = 10.0f;
    source.maxDistance = 1000.0f;
    source.mode = c.mode;
    // For the source 40 to the right, distance gives 10 / 40 = 0.25 at the near ear and a tenth of
    // that, 0.025, at the far one.
    const StereoGain gain = SpatialGain(listener, source);
    EXPECT_NEAR(gain.left, c.left, 1e-5) << c.name;
    EXPECT_NEAR(gain.right, c.right, 1e-5) << c.name;
}

// Straight to one side, the far ear loses 20 dB (a factor of 0.1).
INSTANTIATE_TEST_SUITE_P(
    Places, SpatialLaw,
    ::testing::Values(PlaceCase{"inside the minimum distance", {0, 0, 5}, DS3DMODE_NORMAL, 1.0f, 1.0f},
                      PlaceCase{"twice the minimum ahead", {0, 0, 20}, DS3DMODE_NORMAL, 0.5f, 0.5f},
                      PlaceCase{"beyond the maximum", {0, 0, 5000}, DS3DMODE_NORMAL, 0.01f, 0.01f},
                      PlaceCase{"to the right", {40, 0, 0}, DS3DMODE_NORMAL, 0.025f, 0.25f},
                      PlaceCase{"to the left", {-10, 0, 0}, DS3DMODE_NORMAL, 1.0f, 0.1f},
                      PlaceCase{"3D off", {-500, 0, 0}, DS3DMODE_DISABLE, 1.0f, 1.0f}));

TEST(SpatialLaw, DirectionIsTakenInTheListenersFrame)
{
    ListenerParams listener;
    listener.position = {100.0f, 0.0f, 0.0f};
    listener.front = {1.0f, 0.0f, 0.0f};  // facing +x, so +z is on the left
    SourceParams source;
    // 10 away from the listener, exactly the minimum distance, so only the direction lowers a
    // gain.
    source.position = {100.0f, 0.0f, 10.0f};
    source.minDistance = 10.0f;
    const StereoGain gain = SpatialGain(listener, source);
    EXPECT_NEAR(gain.left, 1.0f, 1e-5);
    EXPECT_NEAR(gain.right, 0.1f, 1e-5);

    source.mode = DS3DMODE_HEADRELATIVE;  // now +x of the listener: the right
    // As a world position this would lie 90 behind the listener; relative to the head it is 10
    // away.
    source.position = {10.0f, 0.0f, 0.0f};
    const StereoGain relative = SpatialGain(listener, source);
    EXPECT_NEAR(relative.left, 0.1f, 1e-5);
    EXPECT_NEAR(relative.right, 1.0f, 1e-5);
}

} // namespace
} // namespace dsound

/*
 * Checks key sampling, set lengths and lookup, frame name numbers and the growable array beneath
 * them. Sample takes ticks and gives a rotation and a position, with the identity or zero where
 * the animation has no such keys. A set finds its animations by the number the global registry
 * gives their frame name, so the lookup tests ask that registry first.
 */
#include "models/CAnimSet.h"
#include "models/CAnimation.h"
#include "models/CFrameNameRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the sampling table: position keys as time, x, y, z, the tick to sample at and the x
// to expect. The name becomes part of the test's name.
struct SampleCase {
    const char* name;
    std::vector<CAnimVectorKey> keys;
    float t;
    float expectedX;
};

class PositionSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(PositionSampling, GivesTheKeyValueOrInterpolatesBetweenKeys)
{
    const SampleCase& c = GetParam();
    CAnimation a("frame", nullptr, 0, nullptr, 0, c.keys.data(), static_cast<std::uint32_t>(c.keys.size()));
    D3DXQUATERNION q;
    D3DVECTOR p;
    a.Sample(c.t, &q, &p);
    EXPECT_FLOAT_EQ(p.x, c.expectedX);
    EXPECT_FLOAT_EQ(q.w, 1.0f); // no rotation keys: the identity rotation
}

// Between keys the value is linear: 7200 is halfway from 4800 to 9600, so x = 20. Tick 9600 gives
// the last key and does not wrap to the first. Before the first key the first segment is extended:
// 10 - 10 x 50 / 100 = 5. A single key holds at every time, and of two keys at one time the
// earlier wins.
INSTANTIATE_TEST_SUITE_P(
    Keys, PositionSampling,
    testing::Values(
        // The array repeats with its last key time: 12,000 becomes 2400, halfway to the second key.
        SampleCase{"RepeatsWithLastKeyTime", {{0, 0, 0, 0}, {4800, 10, 0, 0}, {9600, 30, 0, 0}}, 12000, 5},
        SampleCase{"ExactlyOnAKey", {{0, 0, 0, 0}, {4800, 10, 0, 0}, {9600, 30, 0, 0}}, 4800, 10},
        SampleCase{"BetweenKeys", {{0, 0, 0, 0}, {4800, 10, 0, 0}, {9600, 30, 0, 0}}, 7200, 20},
        SampleCase{"AtTheLastKey", {{0, 0, 0, 0}, {4800, 10, 0, 0}, {9600, 30, 0, 0}}, 9600, 30},
        SampleCase{"OneKeyAtZero", {{0, 3, 0, 0}}, 123456, 3},
        SampleCase{"OneKeyLater", {{4800, 3, 0, 0}}, 100, 3},
        SampleCase{"BeforeTheFirstKeyExtrapolates", {{100, 10, 0, 0}, {200, 20, 0, 0}}, 50, 5},
        SampleCase{"TwoKeysAtOneTime", {{0, 0, 0, 0}, {100, 4, 0, 0}, {100, 8, 0, 0}, {200, 10, 0, 0}}, 100, 4}),
    [](const testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST(CAnimation, RotationKeysAloneGivePositionZeroAndSlerpedRotation)
{
    // From no rotation to 180 degrees about z: halfway is 90 degrees, whose half angle has sine
    // and cosine 0.7071.
    CAnimQuatKey rotation[] = {{0, 0, 0, 0, 1}, {4800, 0, 0, 1, 0}};
    CAnimation a("frame", nullptr, 0, rotation, 2, nullptr, 0);
    D3DXQUATERNION q;
    // Starting at 9 shows that Sample writes the zeros itself.
    D3DVECTOR p{9, 9, 9};
    a.Sample(2400, &q, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    EXPECT_NEAR(q.z, 0.70710678f, 1e-5);
    EXPECT_NEAR(q.w, 0.70710678f, 1e-5);
}

TEST(CAnimation, ScaleKeysLengthenTheAnimationAndItsSet)
{
    CAnimVectorKey scale[] = {{0, 1, 1, 1}, {20000, 2, 2, 2}};
    CAnimVectorKey position[] = {{0, 0, 0, 0}, {4800, 1, 0, 0}};
    auto* a = new CAnimation("scaled", scale, 2, nullptr, 0, position, 2);
    // The length is the latest key time over all key arrays: 20000 from the scale keys, not 4800
    // from the positions.
    EXPECT_EQ(a->length, 20000);
    CAnimation* list[] = {a};
    CAnimSet set("set", list, 1);
    EXPECT_EQ(set.length, 20000);
}

TEST(CAnimSet, FirstAnimationOfAFrameCountsAndCopiesAreDeep)
{
    CAnimVectorKey one[] = {{0, 1, 0, 0}};
    CAnimVectorKey two[] = {{0, 2, 0, 0}};
    CAnimation* list[] = {new CAnimation("twice", nullptr, 0, nullptr, 0, one, 1),
                          new CAnimation("twice", nullptr, 0, nullptr, 0, two, 1)};
    auto* set = new CAnimSet("walk", list, 2);
    std::uint32_t index = CFrameNameRegistry::Global().GetIndex("twice");
    // Both animations name the same frame; the lookup keeps the first and the second stays in the
    // list.
    ASSERT_EQ(set->FindAnimation(index), list[0]);

    CAnimSet copy(*set);
    // The original goes before the copy is read, so a copy that shared its animations or its
    // lookup would point at freed memory.
    delete set;
    ASSERT_NE(copy.FindAnimation(index), nullptr);
    EXPECT_EQ(copy.FindAnimation(index), copy.animations.data[0]);
    EXPECT_EQ(copy.FindAnimation(index)->positionKeys.data[0].x, 1);
    EXPECT_EQ(copy.setName, "walk");
}

TEST(CFrameNameRegistry, NamesDifferingInCaseGetTheirOwnIndex)
{
    // The registry is shared by the whole process and may already hold names, so the numbers are
    // compared with each other and not with fixed values.
    CFrameNameRegistry& r = CFrameNameRegistry::Global();
    std::uint32_t lower = r.GetIndex("wing_left");
    std::uint32_t upper = r.GetIndex("Wing_Left");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(r.GetIndex("wing_left"), lower);
}

TEST(CGrowArray, KeepsElementsAndFillsTheRest)
{
    CGrowArray<int> a;
    int first[] = {1, 2};
    a.SetSize(2, first, 1);
    int seven = 7;
    // Step 0 repeats one value: elements 0 and 1 are kept, 2 to 4 become 7.
    a.SetSize(5, &seven, 0);
    ASSERT_EQ(a.count, 5u);
    EXPECT_EQ(a.data[1], 2);
    EXPECT_EQ(a.data[4], 7);
    a.SetSize(3);
    EXPECT_EQ(a.capacity, 5u); // shrinking without the exact flag keeps the storage
    // With the exact flag a count of 0 also releases the storage.
    a.SetSize(0, nullptr, 0, true);
    EXPECT_EQ(a.data, nullptr);
}

} // namespace

/*
 * Builds a small bird entirely in code: a table of region colours, then a model with seven bones,
 * a lofted skin and one looping flight motion. The bones are pushed first, because the lofts and
 * the motion refer to them by literal index: 0 body, 1 head, 2 tail, 3 and 4 the left wing, 5 and
 * 6 the right. The region callbacks tie the skin to the plumage entries, so a new region in a
 * callback needs a colour in the table as well.
 */
#include <assetgen/models/Martin.h>

#include <assetgen/models/Waterfowl.h>

#include <cmath>

namespace assetgen {

std::vector<Plumage> MartinPlumage()
{
    // Indexed by the Region enum shared with the waterfowl. Flank, rump, speculum, feet and nail
    // keep default entries, since no region callback of this model returns them.
    std::vector<Plumage> p(kRegionCount);
    p[kHead] = {118, 92, 66};
    p[kCollar] = {236, 232, 224};   // throat
    p[kBreast] = {122, 96, 72};     // breast band
    p[kBack] = {110, 86, 62};
    p[kBelly] = {238, 234, 226};
    p[kTail] = {82, 64, 48};
    p[kCoverts] = {92, 72, 54};
    p[kPrimaries] = {64, 52, 42};
    p[kUnderwing] = {120, 104, 88};
    p[kBill] = {30, 26, 24};
    p[kEye] = {16, 14, 14};
    return p;
}

BirdModel MartinModel(float scale, const std::string& texture)
{
    BirdModel m;
    m.frameName = "Martin";
    m.texture = texture;
    // The bird is built with its head towards +z; the quarter turn brings it round to +x.
    m.placement = Placement(scale, kPi / 2, 0);
    m.bones.push_back({"Body", -1, {0, 0, 0}});
    m.bones.push_back({"Head", 0, {0, 0.004f, 0.03f}});
    m.bones.push_back({"Tail", 0, {0, 0.0f, -0.035f}});
    const Vec3 shoulder{0.009f, 0.006f, 0.014f};
    // Joints are in model space, not relative to the parent: the wrist is stored as (0.054, 0.006,
    // 0.010) although the shoulder is its parent.
    const Vec3 wrist = shoulder + Vec3{0.045f, 0, -0.004f};
    m.bones.push_back({"ShoulderL", 0, shoulder});
    m.bones.push_back({"WristL", 3, wrist});
    m.bones.push_back({"ShoulderR", 0, {-shoulder.x, shoulder.y, shoulder.z}});
    m.bones.push_back({"WristR", 5, {-wrist.x, wrist.y, wrist.z}});
    // Sends the left wing's bones to their right counterparts. Midline bones map to themselves,
    // which the wing needs because its root is tied to the body.
    auto pairOf = [](int bone) { return bone == 3 ? 5 : bone == 4 ? 6 : bone; };

    Loft body;
    // Each row holds z, centre height, half width, then the extent above and below the centre.
    // Rows run from tail to breast, so t grows towards the head.
    const float rows[][5] = {{-0.045f, 0.001f, 0.002f, 0.002f, 0.002f}, {-0.035f, 0.0f, 0.008f, 0.006f, 0.007f},
                             {-0.015f, 0.0f, 0.012f, 0.010f, 0.011f},  {0.005f, 0.001f, 0.013f, 0.011f, 0.012f},
                             {0.020f, 0.002f, 0.011f, 0.010f, 0.010f},  {0.030f, 0.003f, 0.006f, 0.006f, 0.006f}};
    for (const auto& r : rows)
        body.rings.push_back({{0, r[1], r[0]}, r[2], r[3], r[4]});
    body.around = 10;
    body.region = [](float t, float phi) {
        // phi is 0 at the top of the ring, so the pale underside starts about 99 degrees round on
        // either side, just below the widest line.
        const bool below = std::cos(phi) < -0.15f;
        if (below)
            return t > 0.55f && t < 0.8f ? int(kBreast) : int(kBelly);
        return int(kBack);
    };
    body.bones = {{0.0f, 2}, {0.3f, 0}};
    AddLoft(m.mesh, body);

    Loft head;
    const float hrows[][5] = {{0.024f, 0.003f, 0.004f, 0.004f, 0.004f}, {0.030f, 0.004f, 0.009f, 0.009f, 0.008f},
                              {0.040f, 0.004f, 0.009f, 0.009f, 0.008f}, {0.047f, 0.003f, 0.005f, 0.005f, 0.004f},
                              {0.053f, 0.002f, 0.0015f, 0.0015f, 0.0015f}};
    for (const auto& r : hrows)
        head.rings.push_back({{0, r[1], r[0]}, r[2], r[3], r[4]});
    head.around = 10;
    head.region = [](float t, float phi) {
        if (t > 0.8f)
            return int(kBill);
        // The sine test alone accepts 58 to 122 degrees on both sides of the head; the cosine test
        // stops it at 107, where the throat colour begins.
        if (t > 0.4f && t < 0.65f && std::fabs(std::sin(phi)) > 0.85f && std::cos(phi) > -0.3f)
            return int(kEye);
        return std::cos(phi) < -0.3f ? int(kCollar) : int(kHead);
    };
    head.bones = {{0.0f, 1}};
    AddLoft(m.mesh, head);

    // The forked tail: two narrow prongs spreading backward.
    Loft prong;
    for (int i = 0; i <= 3; ++i) {
        const float t = i / 3.0f;
        // From root to tip the prong moves out from x 0.002 to 0.012 and back from z -0.03 to
        // -0.064, while its half width shrinks from 0.007 to 0.00175.
        prong.rings.push_back({{0.002f + 0.01f * t, 0.001f, -0.03f - 0.034f * t}, 0.007f * (1 - 0.75f * t), 0.0015f, 0.0015f});
    }
    prong.around = 6;
    prong.region = [](float, float) { return int(kTail); };
    prong.bones = {{0.0f, 2}};
    // Both prongs hang on the single tail bone, so the mirrored copy keeps the same index.
    AddLoftBothSides(m.mesh, prong, [](int bone) { return bone; });

    // Long pointed wings, swept back toward the tip.
    const float wrows[][4] = {{0.0f, 0.0f, 0.014f, 0.003f},    {0.025f, -0.002f, 0.015f, 0.0025f},
                              {0.045f, -0.006f, 0.013f, 0.002f}, {0.075f, -0.016f, 0.010f, 0.0015f},
                              {0.10f, -0.03f, 0.006f, 0.001f},   {0.118f, -0.042f, 0.0015f, 0.001f}};
    Loft wing;
    for (const auto& r : wrows)
        wing.rings.push_back({shoulder + Vec3{r[0], 0, r[1]}, r[2], r[3], r[3]});
    // With the side measure along z, the third column is half the chord and the fourth the
    // thickness. It also leaves phi 0 facing down, which the underwing test relies on.
    wing.sideAxis = {0, 0, 1};
    wing.around = 6;
    wing.region = [](float t, float phi) {
        if (std::cos(phi) > 0.2f)
            return int(kUnderwing);
        return t > 0.45f ? int(kPrimaries) : int(kCoverts);
    };
    // The wrist joint lies 0.045 out on a wing 0.118 long, about 0.38 of the way, so the change
    // from shoulder to wrist bone is placed around it, between 0.34 and 0.42.
    wing.bones = {{0.0f, 0}, {0.08f, 3}, {0.34f, 3}, {0.42f, 4}};
    AddLoftBothSides(m.mesh, wing, pairOf);

    // fly: three fast beats, then a glide on spread, slightly swept wings.
    constexpr float kBeat = 0.1f, kLength = 0.8f;
    m.sets.push_back({"fly", kLength, 49, [](float t, Pose& p) {
                          // Full beating at both ends of the set and none between 0.36 and 0.72.
                          // The length is a whole number of beats, so phi ends on a full turn and
                          // the roll is 0.9 at t = 0 and at t = 0.8: the loop closes without a
                          // jump.
                          const float beating = 1 - Window(t, 0.28f, 0.36f, 0.72f, 0.8f);
                          const float phi = 2 * kPi * t / kBeat;
                          const float roll = (0.15f + 0.75f * std::cos(phi)) * beating + 0.08f * (1 - beating);
                          // The wrist trails the shoulder by 0.7 radians, about 0.011 s of a 0.1 s
                          // beat, which makes the wing bend as it changes direction.
                          const float wrist = 0.3f * std::cos(phi - 0.7f) * beating - 0.05f * (1 - beating);
                          const float sweep = 0.25f * (1 - beating);
                          for (int side = 0; side < 2; ++side) {
                              // Mirroring flips the sign of roll and yaw; the bone index steps by
                              // two from the left wing to the right.
                              const float s = side == 0 ? 1.0f : -1.0f;
                              p[3 + 2 * side].turn = Roll(s * roll) * Yaw(s * sweep);
                              p[4 + 2 * side].turn = Roll(s * wrist) * Yaw(s * 0.2f * (1 - beating));
                          }
                          p[0].shift.y = -0.003f * std::cos(phi) * beating;
                          p[2].turn = Pitch(0.1f * (1 - beating));
                      }});
    return m;
}

} // namespace assetgen

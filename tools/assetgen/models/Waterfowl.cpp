/*
 * Turns a bird description into a model by laying out bones, wrapping lofted tubes around them and
 * attaching motion sets. Both models share the core skeleton and the body, neck, head, bill and
 * tail; the swim model then adds folded wings, the fly model jointed wings and legs. The core
 * bones must come first, since later steps read their joints and the fly model counts its own
 * bones on from them. Motions are made last, from a model whose bones are complete. Plumage
 * colours are not read here: the region callbacks only choose which atlas cell a patch of skin
 * shows.
 */
#include <assetgen/models/Waterfowl.h>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// One cross-section of a loft: its place along z, the height of its centre, and its extent
// sideways, up and down from there. Tables hold mallard-sized values, and the code that reads them
// applies the species' factors.
struct RingRow {
    float z, y, side, top, bottom;
};

// The mallard's body from the tail end to the breast (metres; the waterline at y = 0).
constexpr RingRow kBody[] = {
    {-0.215f, 0.070f, 0.004f, 0.004f, 0.004f}, {-0.200f, 0.068f, 0.035f, 0.022f, 0.028f},
    {-0.160f, 0.058f, 0.068f, 0.040f, 0.048f}, {-0.090f, 0.048f, 0.092f, 0.055f, 0.062f},
    {0.000f, 0.046f, 0.100f, 0.062f, 0.068f},  {0.070f, 0.050f, 0.094f, 0.062f, 0.066f},
    {0.120f, 0.056f, 0.078f, 0.056f, 0.060f},  {0.160f, 0.062f, 0.052f, 0.042f, 0.046f},
    {0.183f, 0.066f, 0.024f, 0.022f, 0.022f},  {0.192f, 0.067f, 0.003f, 0.003f, 0.003f},
};

// Compares angles round the circle, so that a range about 0 also takes in angles just under a full
// turn: phi = 6.0 is 0.28 from centre 0. The two angles may be at most one turn apart.
bool Near(float phi, float centre, float half)
{
    float d = std::fabs(phi - centre);
    d = std::min(d, 2 * kPi - d);
    return d < half;
}

struct Skeleton {
    int body, neck, head, tail;
};

// The returned indices are fixed, so m must have no bones yet. Joints are in model space, not
// relative to their parents.
Skeleton AddCoreBones(BirdModel& m, const Waterfowl& w)
{
    const float b = w.body;
    m.bones.push_back({"Body", -1, {0, 0.05f * b, 0}});
    m.bones.push_back({"Neck", 0, {0, 0.085f * b, 0.13f * b}});
    // Body size sets where the neck starts and neck length how far the head is from there: 0.195
    // high for the mallard, 0.085 * 1.45 + 0.11 * 2 = 0.343 for the goose.
    m.bones.push_back({"Head", 1, {0, 0.085f * b + 0.11f * w.neck, 0.13f * b + 0.03f * w.neck}});
    m.bones.push_back({"Tail", 0, {0, 0.065f * b, -0.17f * b}});
    return {0, 1, 2, 3};
}

// Adds skin only, but reads the neck and head joints, so AddCoreBones must have run on m. Bones
// appended after the core ones do not disturb it.
void AddBodyNeckHead(BirdModel& m, const Waterfowl& w, const Skeleton& s)
{
    const float b = w.body;
    Loft body;
    for (const RingRow& r : kBody)
        body.rings.push_back({{0, r.y * b, r.z * b}, r.side * b, r.top * b, r.bottom * b});
    body.around = 12;
    // The first match wins. From 0.64 on the breast colour wraps the body except for a strip along
    // the back, so at t = 0.7 an angle of 0.5 gives back, 0.6 gives flank and 0.8 gives breast.
    body.region = [](float t, float phi) {
        if (t < 0.2f)
            return int(kRump);
        if (t > 0.8f || (t > 0.64f && !Near(phi, 0, 0.7f)))
            return int(kBreast);
        if (Near(phi, 0, 0.55f))
            return int(kBack);
        if (Near(phi, kPi, 0.8f))
            return int(kBelly);
        return int(kFlank);
    };
    // The rear end follows the tail bone, so the rump moves along when the tail wags.
    body.bones = {{0.0f, s.tail}, {0.22f, s.body}};
    AddLoft(m.mesh, body);

    // The neck rises from the front of the back to the head.
    const Vec3 base = m.bones[s.neck].joint + Vec3{0, -0.02f * b, -0.015f * b};
    const Vec3 top = m.bones[s.head].joint;
    Loft neck;
    // The body factor and its root combine to the square root of body times head, a middle way
    // between the two sizes it joins: about 1.35 for the goose, or 0.044.
    const float thick = 0.033f * b / std::sqrt(w.body) * std::sqrt(w.head);
    for (int i = 0; i <= 5; ++i) {
        const float t = i / 5.0f;
        // The sine bows the neck forward in the middle and vanishes at both ends, so the bow
        // leaves the ends where they are, buried in the body and the head.
        const Vec3 c = Lerp(base, top + Vec3{0, 0.012f * w.head, 0}, t) + Vec3{0, 0, 0.012f * w.neck * std::sin(kPi * t)};
        const float r = thick * (1.25f - 0.35f * t);
        neck.rings.push_back({c, r, r, r});
    }
    neck.around = 10;
    const bool collar = w.collar;
    neck.region = [collar](float t, float) {
        if (!collar)
            return int(kHead);
        return t < 0.28f ? int(kBreast) : t < 0.42f ? int(kCollar) : int(kHead);
    };
    neck.bones = {{0.0f, s.body}, {0.25f, s.neck}, {0.9f, s.head}};
    AddLoft(m.mesh, neck);

    const float h = w.head;
    // The centre of the skull lies above and in front of the head joint, so the head pivots near
    // the top of the neck.
    const Vec3 hc = top + Vec3{0, 0.018f * h, 0.012f * h};
    constexpr RingRow kHeadRows[] = {
        {-0.045f, 0.000f, 0.004f, 0.004f, 0.004f}, {-0.035f, 0.002f, 0.024f, 0.026f, 0.024f},
        {-0.010f, 0.004f, 0.030f, 0.034f, 0.030f}, {0.005f, 0.003f, 0.029f, 0.032f, 0.027f},
        {0.018f, 0.002f, 0.027f, 0.030f, 0.024f},  {0.028f, -0.001f, 0.023f, 0.025f, 0.020f},
        {0.038f, -0.004f, 0.019f, 0.020f, 0.016f}, {0.050f, -0.008f, 0.012f, 0.011f, 0.010f},
    };
    Loft head;
    for (const RingRow& r : kHeadRows)
        head.rings.push_back({hc + Vec3{0, r.y * h, r.z * h}, r.side * h, r.top * h, r.bottom * h});
    head.around = 16;
    head.region = [](float t, float phi) {
        // The eyes sit a little above the widest line, mirrored left and right. Each range is 0.4
        // radians wide and one of 16 even steps is 0.393, so a step always falls inside; with
        // fewer sides an eye could be missed.
        if (t > 0.45f && t < 0.6f && (Near(phi, kPi / 2 - 0.25f, 0.2f) || Near(phi, 3 * kPi / 2 + 0.25f, 0.2f)))
            return int(kEye);
        return int(kHead);
    };
    head.bones = {{0.0f, s.head}};
    AddLoft(m.mesh, head);

    const float bl = w.bill;
    // The base is placed by head size and the rows are scaled by bill size, so a longer bill still
    // starts just inside the front of the head.
    const Vec3 billBase = hc + Vec3{0, -0.008f * h, 0.047f * h};
    Loft bill;
    constexpr RingRow kBillRows[] = {
        {0.000f, 0.000f, 0.014f, 0.010f, 0.008f}, {0.020f, -0.004f, 0.016f, 0.006f, 0.006f},
        {0.045f, -0.008f, 0.016f, 0.004f, 0.004f}, {0.058f, -0.010f, 0.011f, 0.003f, 0.003f},
        {0.062f, -0.011f, 0.004f, 0.002f, 0.002f},
    };
    for (const RingRow& r : kBillRows)
        bill.rings.push_back({billBase + Vec3{0, r.y * bl, r.z * bl}, r.side * bl, r.top * bl * w.billDepth, r.bottom * bl * w.billDepth});
    bill.around = 8;
    bill.region = [](float t, float) { return t > 0.8f ? int(kNail) : int(kBill); };
    bill.bones = {{0.0f, s.head}};
    AddLoft(m.mesh, bill);

    // The tail: a flat fan behind the rump, the mallard drake's curl above it.
    Loft tail;
    for (int i = 0; i <= 3; ++i) {
        const float t = i / 3.0f;
        // The first ring lies at z -0.195, ahead of the body's end at -0.215, so the tail overlaps
        // the rump and leaves no gap.
        tail.rings.push_back({{0, (0.072f + 0.02f * t) * b, (-0.195f - 0.075f * t) * b},
                              (0.045f - 0.02f * t) * b,
                              0.006f * b,
                              0.006f * b});
    }
    tail.around = 6;
    tail.region = [](float, float) { return int(kTail); };
    tail.bones = {{0.0f, s.tail}};
    AddLoft(m.mesh, tail);
    // The collar flag also decides the curl, so any bird given a collar gets one, in its rump
    // colour.
    if (w.collar) {
        Loft curl;
        const Vec3 pts[] = {{0, 0.095f, -0.185f}, {0, 0.118f, -0.2f}, {0, 0.13f, -0.188f}, {0, 0.124f, -0.174f}};
        for (int i = 0; i < 4; ++i) {
            const float r = 0.007f * (1 - 0.2f * i);
            curl.rings.push_back({pts[i] * b, r, r, r});
        }
        curl.around = 6;
        curl.region = [](float, float) { return int(kRump); };
        curl.bones = {{0.0f, s.tail}};
        AddLoft(m.mesh, curl);
    }
}

} // namespace

// The wing span and beat time of the description have no effect here.
BirdModel SwimModel(const Waterfowl& w, float scale, float yaw, float waterline)
{
    BirdModel m;
    m.frameName = w.name;
    m.texture = w.texture;
    m.placement = Placement(scale, yaw, waterline);
    const Skeleton s = AddCoreBones(m, w);
    AddBodyNeckHead(m, w, s);
    // Folded wings on the upper flanks, the speculum showing near their trailing edge.
    const float b = w.body;
    Loft wing;
    for (int i = 0; i <= 6; ++i) {
        const float t = i / 6.0f;
        // The height starts near 0.018, peaks at 0.049 about 0.44 of the way back and ends at
        // 0.004; the added constant keeps the tip from shrinking to nothing.
        const float height = (0.045f * std::sin(kPi * (0.1f + 0.9f * t)) + 0.004f) * b;
        wing.rings.push_back({{(0.072f - 0.03f * t) * b, (0.085f + 0.012f * t) * b, (0.085f - 0.3f * t) * b}, 0.008f * b,
                              height, height});
    }
    // The side measure is the thin one here. Tilting its axis about 42 degrees upward lays the
    // wing flat against the sloping upper flank.
    wing.sideAxis = Normalised({1, 0.9f, 0});
    wing.around = 8;
    wing.region = [](float t, float phi) {
        if (t > 0.72f)
            return int(kPrimaries);
        if (t > 0.42f && t < 0.62f && Near(phi, kPi, 0.9f))
            return int(kSpeculum);
        return int(kCoverts);
    };
    // Tied to the body alone, the folded wings ride rigidly with it, and the mirrored copy can use
    // the same bone.
    wing.bones = {{0.0f, s.body}};
    AddLoftBothSides(m.mesh, wing, [](int bone) { return bone; });
    // Comes after the bones, because WaterMotions looks them up by name.
    m.sets = WaterMotions(m);
    return m;
}

BirdModel FlyModel(const Waterfowl& w, float scale, float yaw, float waterline, float landingLift)
{
    BirdModel m;
    m.frameName = w.name;
    m.texture = w.texture;
    m.placement = Placement(scale, yaw, waterline);
    const Skeleton s = AddCoreBones(m, w);
    const float b = w.body, span = w.wing;
    const Vec3 shoulder{0.045f * b, 0.088f * b, 0.06f * b};
    const Vec3 wrist = shoulder + Vec3{0.17f * span, 0, -0.005f * span};
    // The order of these pushes fixes the indices 4 to 9 that pairOf and the loft bone lists use
    // as literals. The shoulder scales with the body but the distance to the wrist with the span,
    // so a longer wing keeps its root on the body.
    m.bones.push_back({"ShoulderL", s.body, shoulder});
    m.bones.push_back({"WristL", 4, wrist});
    m.bones.push_back({"ShoulderR", s.body, {-shoulder.x, shoulder.y, shoulder.z}});
    m.bones.push_back({"WristR", 6, {-wrist.x, wrist.y, wrist.z}});
    const Vec3 hip{0.032f * b, 0.01f * b, -0.035f * b};
    m.bones.push_back({"LegL", s.body, hip});
    m.bones.push_back({"LegR", s.body, {-hip.x, hip.y, hip.z}});
    AddBodyNeckHead(m, w, s);
    // Bones 4/5 (left shoulder, wrist) pair with 6/7, legs 8 with 9.
    auto pairOf = [](int bone) {
        switch (bone) {
        case 4: return 6;
        case 5: return 7;
        case 8: return 9;
        // The body bone holds the wing root on both sides and so stays itself.
        default: return bone;
        }
    };

    // A spread wing from the shoulder to its pointed tip, swept back beyond the wrist.
    constexpr RingRow kWingRows[] = {
        // z here is the chord centre's offset, side the half chord, top / bottom the thickness
        {0.030f, 0, 0.070f, 0.014f, 0.010f}, {0.025f, 0, 0.072f, 0.011f, 0.008f}, {0.018f, 0, 0.068f, 0.009f, 0.006f},
        {-0.005f, 0, 0.058f, 0.006f, 0.004f}, {-0.035f, 0, 0.043f, 0.004f, 0.003f}, {-0.065f, 0, 0.022f, 0.003f, 0.002f},
        {-0.078f, 0, 0.004f, 0.002f, 0.002f},
    };
    // Distances from the shoulder, paired by index with the rows above; the loop's count of 7 must
    // change along with both tables.
    constexpr float kWingX[] = {0.0f, 0.08f, 0.165f, 0.25f, 0.33f, 0.395f, 0.41f};
    Loft wing;
    for (int i = 0; i < 7; ++i) {
        const RingRow& r = kWingRows[i];
        // Length and chord grow with the span, thickness with the body.
        wing.rings.push_back({shoulder + Vec3{kWingX[i] * span, 0, r.z * span}, r.side * span, r.top * b, r.bottom * b});
    }
    wing.sideAxis = {0, 0, 1};
    wing.around = 8;
    wing.region = [](float t, float phi) {
        // The ring's top (phi 0) faces down here: the upper side is around phi = pi.
        const bool upper = !Near(phi, 0, kPi / 2);
        if (!upper)
            return int(kUnderwing);
        if (t > 0.5f)
            return int(kPrimaries);
        // The range runs from 3.86 to 4.86 radians, but the test for the upper side already ends
        // it at 4.71, so the patch stays off the underwing.
        if (t < 0.45f && Near(phi, 3 * kPi / 2 - 0.35f, 0.5f))
            return int(kSpeculum);
        return int(kCoverts);
    };
    // The wrist joint is 0.17 out on a wing 0.41 long, so the change from shoulder to wrist bone
    // is set around it, from 0.36 to 0.46.
    wing.bones = {{0.0f, s.body}, {0.06f, 4}, {0.36f, 4}, {0.46f, 5}};
    AddLoftBothSides(m.mesh, wing, pairOf);

    // Legs and webbed feet, hanging below the body at rest.
    Loft leg;
    // The first ring starts above the hip joint, inside the body, which hides the top of the leg.
    leg.rings = {{hip + Vec3{0, 0.01f * b, 0}, 0.01f * b, 0.01f * b, 0.01f * b},
                 {hip + Vec3{0, -0.04f * b, -0.01f * b}, 0.005f * b, 0.005f * b, 0.005f * b},
                 {hip + Vec3{0, -0.07f * b, -0.015f * b}, 0.004f * b, 0.004f * b, 0.004f * b}};
    leg.around = 6;
    leg.region = [](float, float) { return int(kFeet); };
    leg.bones = {{0.0f, 8}};
    AddLoftBothSides(m.mesh, leg, pairOf);
    Loft foot;
    for (int i = 0; i <= 3; ++i) {
        const float t = i / 3.0f;
        // The foot starts just under the leg's last ring and widens towards the toes, from a half
        // width of 0.006 to 0.024, while its thickness stays the same.
        foot.rings.push_back({hip + Vec3{0, -0.072f * b, (-0.02f + 0.06f * t) * b}, (0.006f + 0.018f * std::sin(kPi * 0.5f * t)) * b,
                              0.003f * b, 0.003f * b});
    }
    foot.around = 6;
    foot.region = [](float, float) { return int(kFeet); };
    // Foot and leg share one bone, so there is no ankle: they swing together from the hip.
    foot.bones = {{0.0f, 8}};
    AddLoftBothSides(m.mesh, foot, pairOf);

    m.sets = FlightMotions(m, w.beatSeconds, landingLift);
    return m;
}

} // namespace assetgen

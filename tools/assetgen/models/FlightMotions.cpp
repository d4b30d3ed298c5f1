// The fly model's motions, built from a handful of pose values (neck, legs, body, wings) that
// each motion sets as a function of time. The landing and the take-off are shown by the scene at
// a fraction that follows the bird's distance from its spot on the water: both run from the
// flying pose at their start to the sitting pose at their end.
#include <assetgen/models/Waterfowl.h>

#include <cmath>

namespace assetgen {
namespace {

struct FlightPose {
    float neck = 0, head = 0, legs = 0, tail = 0;
    float bodyPitch = 0, lift = 0;
    float roll = 0, wristRoll = 0;     // wing beat: the shoulder's and the wrist's lift
    float tilt = 0, sweep = 0, wristSweep = 0; // folding: the wing's leading edge down, swept back
};

FlightPose Mix(const FlightPose& a, const FlightPose& b, float f)
{
    auto m = [f](float x, float y) { return x + (y - x) * f; };
    return {m(a.neck, b.neck), m(a.head, b.head), m(a.legs, b.legs), m(a.tail, b.tail), m(a.bodyPitch, b.bodyPitch),
            m(a.lift, b.lift), m(a.roll, b.roll), m(a.wristRoll, b.wristRoll), m(a.tilt, b.tilt), m(a.sweep, b.sweep),
            m(a.wristSweep, b.wristSweep)};
}

// In flight at wing-beat phase phi (0: wings at the top of the stroke).
FlightPose Flying(float phi)
{
    FlightPose p;
    p.neck = 1.0f;
    p.head = -1.0f;
    p.legs = 1.35f;
    p.bodyPitch = -0.05f;
    p.lift = -0.01f * std::cos(phi);
    p.roll = 0.2f + 0.7f * std::cos(phi);
    p.wristRoll = 0.35f * std::cos(phi - 0.7f);
    p.wristSweep = 0.2f * std::max(0.0f, std::sin(phi));
    return p;
}

// On the water with the wings folded along the flanks, the body raised by lift.
FlightPose Sitting(float lift)
{
    FlightPose p;
    p.tilt = 0.55f;
    p.sweep = 1.5f;
    p.wristSweep = 0.1f;
    p.wristRoll = -0.3f; // the hand droops toward the tail
    p.legs = 0.9f;       // the feet tucked under the body
    p.lift = lift;
    return p;
}

struct Bones {
    int body, neck, head, tail, shoulder[2], wrist[2], leg[2];
};

void Apply(const Bones& b, const FlightPose& f, Pose& pose)
{
    pose[b.body].turn = Pitch(f.bodyPitch);
    pose[b.body].shift = {0, f.lift, 0};
    pose[b.neck].turn = Pitch(f.neck);
    pose[b.head].turn = Pitch(f.head);
    pose[b.tail].turn = Pitch(f.tail);
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f; // the left wing lies along +x
        pose[b.shoulder[side]].turn = Roll(s * f.roll) * Pitch(f.tilt) * Yaw(s * f.sweep);
        pose[b.wrist[side]].turn = Roll(s * f.wristRoll) * Yaw(s * f.wristSweep);
        pose[b.leg[side]].turn = Pitch(f.legs);
    }
}

} // namespace

std::vector<MotionSet> FlightMotions(const BirdModel& m, float beat, float landingLift)
{
    const Bones b{m.BoneIndex("Body"),
                  m.BoneIndex("Neck"),
                  m.BoneIndex("Head"),
                  m.BoneIndex("Tail"),
                  {m.BoneIndex("ShoulderL"), m.BoneIndex("ShoulderR")},
                  {m.BoneIndex("WristL"), m.BoneIndex("WristR")},
                  {m.BoneIndex("LegL"), m.BoneIndex("LegR")}};
    std::vector<MotionSet> sets;
    // fly: one wing beat.
    sets.push_back({"fly", beat, 13, [b, beat](float t, Pose& p) { Apply(b, Flying(2 * kPi * t / beat), p); }});

    // fly_sit: three braking beats with the body rising and the feet swinging forward, a glide
    // on raised wings, then the touch-down with the wings folding.
    constexpr float kLanding = 1.6f;
    sets.push_back({"fly_sit", kLanding, 65, [b, landingLift](float t, Pose& p) {
                        const float f = t / kLanding;
                        FlightPose braking = Flying(2 * kPi * 3 * f / 0.55f);
                        braking.neck = 1.0f - 0.8f * Smooth(f / 0.55f);
                        braking.head = -braking.neck;
                        braking.legs = 1.35f - 2.25f * Smooth(f / 0.5f);
                        braking.bodyPitch = -0.05f - 0.35f * Smooth(f / 0.55f);
                        FlightPose glide = braking;
                        glide.roll = 1.0f;
                        glide.wristRoll = 0.2f;
                        glide.wristSweep = 0;
                        glide.lift = 0;
                        glide.neck = 0.1f;
                        glide.head = -0.1f;
                        glide.legs = -0.9f;
                        glide.bodyPitch = -0.45f;
                        FlightPose pose = Mix(braking, glide, Smooth((f - 0.45f) / 0.15f));
                        Apply(b, Mix(pose, Sitting(landingLift), Smooth((f - 0.8f) / 0.2f)), p);
                    }});

    // sit_fly: read from its end (on the water) back to its start (in flight), as the scene
    // shows the take-off: the wings rise, four strong beats with the feet running on the water,
    // then the feet tuck in and the neck stretches forward.
    constexpr float kTakeOff = 1.6f;
    sets.push_back({"sit_fly", kTakeOff, 65, [b, landingLift](float t, Pose& p) {
                        const float f = t / kTakeOff;
                        const float phi = 2 * kPi * 4 * (f - 0.15f) / 0.65f;
                        FlightPose beating;
                        beating.neck = 0.5f;
                        beating.head = -0.4f;
                        beating.legs = 0.5f * std::sin(2 * kPi * 6 * f) * Window(f, 0.15f, 0.3f, 0.75f, 0.85f);
                        beating.bodyPitch = -0.4f;
                        beating.roll = 0.25f + 0.95f * std::cos(phi);
                        beating.wristRoll = 0.4f * std::cos(phi - 0.7f);
                        FlightPose pose = Mix(Flying(0), beating, Smooth(f / 0.15f));
                        Apply(b, Mix(pose, Sitting(landingLift), Smooth((f - 0.8f) / 0.2f)), p);
                    }});

    // sit_wing: on the water, the bird rears up, beats its wings four times and settles again.
    constexpr float kFlap = 3.0f;
    sets.push_back({"sit_wing", kFlap, 73, [b](float t, Pose& p) {
                        const float f = t / kFlap;
                        const float phi = 2 * kPi * 4 * (f - 0.25f) / 0.5f;
                        FlightPose rear;
                        rear.neck = -0.15f;
                        rear.head = 0.1f;
                        rear.legs = 0.3f;
                        rear.bodyPitch = -0.45f;
                        rear.lift = 0.03f;
                        rear.roll = 0.3f + 0.9f * std::cos(phi);
                        rear.wristRoll = 0.35f * std::cos(phi - 0.7f);
                        rear.tail = -0.3f;
                        Apply(b, Mix(Sitting(0), rear, Window(f, 0.1f, 0.25f, 0.75f, 0.9f)), p);
                    }});
    return sets;
}

} // namespace assetgen

// The swim model's motions. Every set starts and ends in the swimming pose, so that the scene can
// switch from one to the next whenever one has played through.
#include <assetgen/models/Waterfowl.h>

#include <cmath>

namespace assetgen {
namespace {

struct Bones {
    int body, neck, head, tail;
};

Bones Find(const BirdModel& m) { return {m.BoneIndex("Body"), m.BoneIndex("Neck"), m.BoneIndex("Head"), m.BoneIndex("Tail")}; }

// The gentle paddling bob that runs under every motion on the water, period seconds long.
void Paddle(const Bones& b, float time, float period, float amount, Pose& pose)
{
    const float w = 2 * kPi * time / period;
    pose[b.body].shift.y += 0.004f * amount * std::sin(w);
    pose[b.body].turn = pose[b.body].turn * Pitch(0.025f * amount * std::sin(w + 0.8f));
    pose[b.tail].turn = pose[b.tail].turn * Yaw(0.07f * amount * std::sin(w));
}

} // namespace

std::vector<MotionSet> WaterMotions(const BirdModel& model)
{
    const Bones b = Find(model);
    std::vector<MotionSet> sets;
    // swim: the paddling bob with the head thrusting gently at each stroke.
    sets.push_back({"swim", 1.2f, 13, [b](float t, Pose& p) {
                        const float w = 2 * kPi * t / 1.2f;
                        Paddle(b, t, 1.2f, 1, p);
                        p[b.neck].turn = Pitch(0.06f * std::sin(w));
                        p[b.head].turn = Pitch(-0.06f * std::sin(w));
                    }});
    // The scene plays the swim model's sets at the bird's speed: about 0.1 while it dabbles
    // ("eat"), 0.2 while it sieves ("eat001") and 0.5 otherwise; only the upending ("eat002")
    // runs in real time. The sets are timed for that.
    // eat: the bill dipped into the water and nibbling there, about nine seconds at its pace.
    sets.push_back({"eat", 0.9f, 91, [b](float t, Pose& p) {
                        Paddle(b, t, 0.9f, 0.5f, p);
                        const float dip = Window(t, 0.0f, 0.08f, 0.8f, 0.9f);
                        const float nibble = 0.1f * std::sin(2 * kPi * t / 0.045f) * Window(t, 0.08f, 0.1f, 0.78f, 0.8f);
                        p[b.neck].turn = Pitch(0.95f * dip);
                        p[b.head].turn = Pitch(0.55f * dip + nibble);
                        p[b.body].turn = p[b.body].turn * Pitch(0.12f * dip);
                    }});
    // eat001: sieving with the bill along the surface, the head sweeping from side to side.
    sets.push_back({"eat001", 2.0f, 81, [b](float t, Pose& p) {
                        Paddle(b, t, 1.0f, 0.5f, p);
                        const float down = Window(t, 0.0f, 0.2f, 1.8f, 2.0f);
                        const float sweep = 0.25f * std::sin(2 * kPi * t / 0.25f) * down;
                        p[b.neck].turn = Pitch(0.75f * down) * Yaw(sweep * 0.5f);
                        p[b.head].turn = Pitch(0.7f * down) * Yaw(sweep);
                    }});
    // eat002: upending, head and breast under water and the tail straight up.
    sets.push_back({"eat002", 4.0f, 41, [b](float t, Pose& p) {
                        const float up = Window(t, 0.3f, 1.0f, 2.9f, 3.6f);
                        const float kick = 0.05f * std::sin(2 * kPi * t / 0.5f) * Window(t, 1.0f, 1.2f, 2.7f, 2.9f);
                        p[b.body].turn = Pitch(1.05f * up + kick);
                        p[b.body].shift = {0, -0.015f * up, -0.02f * up};
                        p[b.neck].turn = Pitch(0.45f * up);
                        p[b.head].turn = Pitch(0.35f * up);
                        p[b.tail].turn = Pitch(-0.45f * up);
                        Paddle(b, t, 2.0f, 1 - up, p);
                    }});
    // left and right: the head turns to look aside and back.
    for (const auto& [name, side] : {std::pair<const char*, float>{"left", -1.0f}, {"right", 1.0f}}) {
        sets.push_back({name, 2.0f, 25, [b, side](float t, Pose& p) {
                            Paddle(b, t, 1.0f, 0.7f, p);
                            const float turn = Window(t, 0.2f, 0.6f, 1.3f, 1.8f);
                            p[b.neck].turn = Yaw(0.4f * side * turn);
                            p[b.head].turn = Yaw(0.75f * side * turn) * Pitch(-0.1f * turn);
                        }});
    }
    // golova: the head drawn back, raised to look around and shaken.
    sets.push_back({"golova", 2.6f, 66, [b](float t, Pose& p) {
                        Paddle(b, t, 1.3f, 0.7f, p);
                        const float raise = Window(t, 0.1f, 0.5f, 2.0f, 2.45f);
                        const float look = 0.45f * std::sin(2 * kPi * (t - 0.5f) / 1.5f) * Window(t, 0.5f, 0.8f, 1.6f, 2.0f);
                        const float shake = 0.3f * std::sin(2 * kPi * t / 0.16f) * Window(t, 2.0f, 2.05f, 2.25f, 2.35f);
                        p[b.neck].turn = Pitch(-0.25f * raise);
                        p[b.head].turn = Pitch(0.2f * raise) * Yaw(look + shake);
                    }});
    return sets;
}

} // namespace assetgen

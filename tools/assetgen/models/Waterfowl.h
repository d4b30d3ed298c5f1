// The mallard and the goose: one body plan of a dabbling waterbird with its proportions and
// plumage given per species. The swim model has folded wings and the motions on the water; the
// fly model has spread wings, feet and the motions of flight, landing, take-off and the wing flap.
#pragma once

#include <assetgen/models/BirdModel.h>
#include <assetgen/models/BirdTexture.h>

namespace assetgen {

// Plumage regions, one atlas cell each.
enum Region {
    kHead, kCollar, kBreast, kFlank, kBack, kRump, kTail, kCoverts, kSpeculum, kBill, kFeet, kEye, kBelly, kUnderwing,
    kPrimaries, kNail
};

struct Waterfowl {
    std::string name;      // frame name and file prefix
    std::string texture;   // archive path of the plumage texture
    std::vector<Plumage> plumage; // by Region
    bool collar = false;   // a white ring low on the neck, the breast colour below it
    float body = 1;        // size of the body against the mallard's
    float neck = 1;        // length of the neck against the mallard's
    float head = 1;
    float bill = 1;
    float billDepth = 1;   // a goose's bill is deeper for its length than a duck's
    float wing = 1;        // span against the mallard's
    float beatSeconds = 0.25f; // one wing beat
};

// The models, with the placements that the scene's drawing expects: scale, heading of the head
// in model space (yaw) and height of the waterline in model units.
BirdModel SwimModel(const Waterfowl& bird, float scale, float yaw, float waterline);
BirdModel FlyModel(const Waterfowl& bird, float scale, float yaw, float waterline, float landingLift);

// The motions on the water of a swim model (bones Body, Neck, Head, Tail).
std::vector<MotionSet> WaterMotions(const BirdModel& model);
// The motions of a fly model; landingLift (metres) raises the body at the end of the landing and
// the start of the take-off, where the scene draws the bird lower than on the water.
std::vector<MotionSet> FlightMotions(const BirdModel& model, float beatSeconds, float landingLift);

} // namespace assetgen

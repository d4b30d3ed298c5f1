/*
 * Describes the two waterfowl as data, then lists the files to produce as deferred jobs and hands
 * them to the job runner. A bird description feeds both sides: its proportions shape the swim and
 * fly models, its plumage is painted into the atlas those models name as their texture. The martin
 * takes no description and comes from its own functions, its model going to swift.x. No job uses
 * another's result, so models and textures agree only through the matching path strings and the
 * shared region numbering.
 */
#include <assetgen/models/Models.h>

#include <assetgen/common/Dds.h>
#include <assetgen/common/FileJobs.h>
#include <assetgen/common/Rng.h>
#include <assetgen/models/Martin.h>
#include <assetgen/models/Waterfowl.h>
#include <assetgen/models/XFileWriter.h>


namespace assetgen {
namespace {

// The scales at which the scene draws each model (its units are metres).
constexpr float kGooseScale = 0.008f;
constexpr float kMallardSwimScale = 0.002f;
// The mallard's swim and fly models differ in scale, so a scene height must be divided by the
// scale of the model it belongs to.
constexpr float kMallardFlyScale = 0.005f;
constexpr float kMartinScale = 0.004f;

// The reference bird: its proportions stay at the default of 1, and the goose's factors are
// relative to it.
Waterfowl Mallard()
{
    Waterfowl w;
    w.name = "Mallard";
    // Must match the output name of the texture job in WriteModels.
    w.texture = "mallard/mallard.dds";
    w.collar = true;
    w.plumage.assign(kRegionCount, Plumage{});
    auto& p = w.plumage;
    p[kHead] = {34, 104, 58, 0.12f};
    p[kCollar] = {240, 240, 236};
    p[kBreast] = {124, 66, 40, 0.1f};
    p[kFlank] = {196, 196, 192, 0.05f, 0.07f};
    p[kBack] = {128, 116, 100, 0.1f};
    p[kRump] = {26, 26, 30};
    p[kTail] = {216, 214, 208};
    p[kCoverts] = {140, 132, 120, 0.1f};
    p[kSpeculum] = {56, 62, 168, 0.15f};
    p[kBill] = {222, 196, 58};
    p[kFeet] = {232, 124, 40};
    p[kEye] = {18, 16, 14};
    p[kBelly] = {214, 212, 206};
    p[kUnderwing] = {220, 218, 212};
    p[kPrimaries] = {106, 98, 90};
    p[kNail] = {40, 36, 30};
    w.beatSeconds = 0.22f;
    return w;
}

// Sets no collar, so the neck takes the head colour along its whole length and the tail gets no
// curl.
Waterfowl Goose()
{
    Waterfowl w;
    w.name = "Goose";
    w.texture = "goose/goose.dds";
    w.plumage.assign(kRegionCount, Plumage{});
    auto& p = w.plumage;
    p[kHead] = {132, 120, 104, 0.1f};
    p[kCollar] = {132, 120, 104, 0.1f};
    p[kBreast] = {176, 166, 150, 0.1f};
    p[kFlank] = {128, 116, 102, 0.1f, 0.12f};
    p[kBack] = {104, 94, 84, 0.12f, 0.14f};
    p[kRump] = {236, 234, 228};
    p[kTail] = {96, 90, 84, 0.1f};
    p[kCoverts] = {148, 146, 140, 0.08f};
    p[kSpeculum] = {128, 126, 124};
    p[kBill] = {232, 140, 96};
    p[kFeet] = {222, 156, 150};
    p[kEye] = {24, 20, 18};
    p[kBelly] = {206, 200, 190};
    p[kUnderwing] = {176, 174, 170};
    p[kPrimaries] = {80, 78, 76};
    p[kNail] = {230, 220, 200};
    // These factors multiply the mallard's measures. Depth comes on top of bill size, so the bill
    // is 1.45 times as long but 1.45 * 1.7 = 2.465 times as deep.
    w.body = 1.45f;
    w.neck = 2.0f;
    w.head = 1.25f;
    w.bill = 1.45f;
    w.billDepth = 1.7f;
    w.wing = 1.8f;
    w.beatSeconds = 0.3f;
    return w;
}

// Copies the characters one for one, without a terminator or any change of line endings.
std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

} // namespace

bool WriteModels(const std::string& outDir)
{
    // The jobs capture both birds by reference, so these must stay in scope until the jobs have
    // run. Waterlines are in model units, hence the division: 0.25 / 0.008 raises the goose by
    // 31.25 units. The landing lift is in metres and is passed undivided.
    const Waterfowl mallard = Mallard(), goose = Goose();
    // The scene draws a goose's swim model 0.25 below the water, its fly model at the water when it
    // flaps its wings and 0.08 lower when it touches down; a mallard's swim model 0.15 above the
    // water and its fly model 0.02 above it on touch-down.
    const std::vector<FileJob> jobs = {
        {"goose/goose_swim.X", [&] { return Bytes(WriteXText(SwimModel(goose, kGooseScale, kPi, 0.25f / kGooseScale))); }},
        {"goose/goose_fly.X", [&] { return Bytes(WriteXText(FlyModel(goose, kGooseScale, kPi, 0, 0.08f))); }},
        {"mallard/mallard_swim.X",
         [&] { return Bytes(WriteXText(SwimModel(mallard, kMallardSwimScale, kPi / 2, -0.15f / kMallardSwimScale))); }},
        {"mallard/mallard_fly.X",
         [&] { return Bytes(WriteXText(FlyModel(mallard, kMallardFlyScale, kPi, -0.02f / kMallardFlyScale, 0))); }},
        {"swift.x", [] { return Bytes(WriteXText(MartinModel(kMartinScale, "martin.dds"))); }},
        {"mallard/mallard.dds", [&] { return EncodeDdsWithMips(kAtlasSize, PaintAtlas(mallard.plumage, kContentSeed ^ 0x3A11A4Dull)); }},
        {"goose/goose.dds", [&] { return EncodeDdsWithMips(kAtlasSize, PaintAtlas(goose.plumage, kContentSeed ^ 0x6005Eull)); }},
        {"martin.dds", [] { return EncodeDdsWithMips(kAtlasSize, PaintAtlas(MartinPlumage(), kContentSeed ^ 0x3A271Eull)); }},
    };
    // Building, painting and encoding sit inside the lambdas, so none of it happens before this
    // call.
    return RunFileJobs(outDir, jobs);
}

} // namespace assetgen

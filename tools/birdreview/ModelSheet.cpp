/*
 * Poses a bird model through its animation sets and draws it in software onto one sheet, with a
 * row per set and, across it, four poses seen from three views each. Loading the model hands out
 * made-up texture pointers, which later serve as keys to the pictures read from disk. For each
 * pose the model renders into a fake device that records its draw calls; their triangles are then
 * transformed, projected and filled into a canvas for each view. The order matters: the textures
 * are known only after the model has loaded, and the time must be set before the pose is rendered.
 */
#include "ModelSheet.h"

#include "models/CD3DModel.h"

#include <framework/IDelegate.h>
#include <testing/FakeDirectDraw.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Hands out a distinct stand-in for each texture name and remembers which is which.
class NamedTextures : public IDelegate {
public:
    // The pointer is only a key and must not be dereferenced. Since the name is added first, the
    // first texture gets 0x1000 and the second 0x2000, so null is never handed out. A name asked
    // for twice gets two keys.
    IDirect3DTexture2* LoadTexture(const char* name, const char*) override
    {
        names.emplace_back(name);
        return reinterpret_cast<IDirect3DTexture2*>(static_cast<std::uintptr_t>(0x1000 * names.size()));
    }
    std::vector<std::string> names;
};

// A file that cannot be opened gives an empty vector, which both callers take as failure.
std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The top level of a 32-bit DDS file, as RGBA.
Picture ReadDds(const std::string& path)
{
    const std::vector<char> bytes = ReadAll(path);
    Picture p;
    // A DDS file starts with a 4-byte magic and a 124-byte header, so the pixels begin at byte
    // 128.
    if (bytes.size() < 128)
        return p;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    p.height = static_cast<int>(u32(12));
    p.width = static_cast<int>(u32(16));
    // Checks the bit count and that the whole top level is there: 64 by 64 needs 128 + 16384
    // bytes. A fresh Picture is returned because p already has its size set, and a width of 0 is
    // what marks a texture as unreadable.
    if (u32(88) != 32 || bytes.size() < 128 + std::size_t(p.width) * p.height * 4)
        return Picture{};
    p.rgba.resize(std::size_t(p.width) * p.height * 4);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        // The file holds blue, green, red, alpha, so red and blue change places. Alpha is replaced
        // by 255, as the sheet is drawn without blending.
        p.rgba[i] = static_cast<std::uint8_t>(bytes[128 + i + 2]);
        p.rgba[i + 1] = static_cast<std::uint8_t>(bytes[128 + i + 1]);
        p.rgba[i + 2] = static_cast<std::uint8_t>(bytes[128 + i]);
        p.rgba[i + 3] = 255;
    }
    return p;
}

// A parallel view turned about a centre point; halfSize is half the world height that fills the
// canvas.
struct Camera {
    float yaw, pitch; // radians
    float centreX, centreY, centreZ, halfSize;
};

// One cell of the sheet with its own depth buffer. It writes straight into the sheet it refers to,
// which must outlive it and already have its full size.
class Canvas {
public:
    Canvas(Picture& sheet, int x0, int y0, int w, int h) : sheet(sheet), x0(x0), y0(y0), w(w), h(h), depth(std::size_t(w) * h, 1e30f)
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Sky above the water line, water below it, filled in once the camera is known.
                Put(x, y, 200, 214, 226);
            }
        }
    }
    // Coordinates count from the cell's corner and are not checked, so callers must keep them
    // within 0 to w - 1 and 0 to h - 1.
    void Put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::uint8_t* px = &sheet.rgba[(std::size_t(y0 + y) * sheet.width + x0 + x) * 4];
        px[0] = r;
        px[1] = g;
        px[2] = b;
        px[3] = 255;
    }
    void Triangle(const float (*p)[3], const float (*uv)[2], const Picture& texture)
    {
        // Twice the signed area. Dividing the weights by it makes them positive inside the
        // triangle whichever way it winds, so both faces are drawn; a triangle seen edge-on is
        // dropped before the division.
        const float area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
        if (std::fabs(area) < 1e-6f)
            return;
        const int minX = std::max(0, int(std::floor(std::min({p[0][0], p[1][0], p[2][0]}))));
        const int maxX = std::min(w - 1, int(std::ceil(std::max({p[0][0], p[1][0], p[2][0]}))));
        const int minY = std::max(0, int(std::floor(std::min({p[0][1], p[1][1], p[2][1]}))));
        const int maxY = std::min(h - 1, int(std::ceil(std::max({p[0][1], p[1][1], p[2][1]}))));
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                // Weights are taken at the pixel's centre. For corners (0,0), (4,0), (0,4) the
                // area is 16, and pixel (1,1) gets a = 0.25, b = 0.375, c = 0.375, so it is
                // inside.
                const float px = x + 0.5f, py = y + 0.5f;
                const float a = ((p[1][0] - px) * (p[2][1] - py) - (p[2][0] - px) * (p[1][1] - py)) / area;
                const float b = ((p[2][0] - px) * (p[0][1] - py) - (p[0][0] - px) * (p[2][1] - py)) / area;
                const float c = 1 - a - b;
                if (a < 0 || b < 0 || c < 0)
                    continue;
                const float z = a * p[0][2] + b * p[1][2] + c * p[2][2];
                float& d = depth[std::size_t(y) * w + x];
                // Smaller z is nearer; at equal depth the triangle drawn first stays.
                if (z >= d)
                    continue;
                d = z;
                const float u = a * uv[0][0] + b * uv[1][0] + c * uv[2][0];
                const float v = a * uv[0][1] + b * uv[1][1] + c * uv[2][1];
                // Magenta makes a missing or unreadable texture stand out, and avoids indexing an
                // empty picture.
                if (texture.width == 0) {
                    Put(x, y, 255, 0, 255);
                    continue;
                }
                // Texture coordinates outside 0 to 1 take the edge texel; they do not wrap.
                const int tx = std::clamp(int(u * texture.width), 0, texture.width - 1);
                const int ty = std::clamp(int(v * texture.height), 0, texture.height - 1);
                const std::uint8_t* t = &texture.rgba[(std::size_t(ty) * texture.width + tx) * 4];
                Put(x, y, t[0], t[1], t[2]);
            }
        }
    }
    Picture& sheet;
    int x0, y0, w, h;
    std::vector<float> depth;
};

// World point to canvas pixel and depth.
void Project(const Camera& cam, const Canvas& canvas, float x, float y, float z, float out[3])
{
    x -= cam.centreX;
    y -= cam.centreY;
    z -= cam.centreZ;
    // Turn about y by yaw, then tilt about x by pitch; the view looks along +x (side view, the
    // bird's head to the right).
    const float cy = std::cos(cam.yaw), sy = std::sin(cam.yaw);
    const float rx = x * cy - z * sy, rz = x * sy + z * cy;
    const float cp = std::cos(cam.pitch), sp = std::sin(cam.pitch);
    const float ry = y * cp - rx * sp, depth = rx * cp + y * sp;
    // Pixels per world unit, the same for both axes and at every depth. With a canvas 158 high and
    // halfSize 1 it is 79, so a point 0.5 above the centre lands on row 39.5.
    const float scale = canvas.h / (2 * cam.halfSize);
    out[0] = canvas.w / 2.0f + rz * scale;
    out[1] = canvas.h / 2.0f - ry * scale;
    // Negated so that a larger depth value counts as nearer in the canvas's smaller-is-nearer
    // test.
    out[2] = -depth;
}

} // namespace

// False when the model does not load, has no controller or lacks one of the bird's sets; in the
// last case the sheet already holds the rows drawn so far.
bool DrawModelSheet(const std::string& assets, const BirdPlacement& bird, Picture& sheet)
{
    const std::vector<char> file = ReadAll(assets + "/" + bird.path);
    CD3DModel model;
    NamedTextures textures;
    if (file.empty() || model.file.Load(file.data(), static_cast<std::uint32_t>(file.size()), &textures, &model.controller) != 0 ||
        !model.controller)
        return false;
    std::map<std::uintptr_t, Picture> pictures;
    // The key must follow the same rule as LoadTexture, where the name at index i got 0x1000 * (i
    // + 1).
    for (std::size_t i = 0; i < textures.names.size(); ++i)
        pictures[0x1000 * (i + 1)] = ReadDds(assets + "/" + textures.names[i]);

    constexpr int kCellW = 220, kCellH = 160, kPoses = 4, kViews = 3;
    sheet.width = kCellW * kPoses * kViews;
    sheet.height = kCellH * static_cast<int>(bird.sets.size());
    // White shows through as the two-pixel gaps between cells, since each canvas is made that much
    // smaller than its cell.
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 255);

    // The size of the rest pose's box as the scene places it, to frame every picture alike.
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    {
        BoundBox box{};
        model.file.GetBoundBox(&box, nullptr, nullptr);
        const D3DMATRIX world = bird.World();
        // The three bits of corner pick min or max on x, y and z: corner 5 takes max x, min y, max
        // z. All eight are needed, as the turn can make any of them the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            D3DVECTOR c{corner & 1 ? box.max[0] : box.min[0], corner & 2 ? box.max[1] : box.min[1],
                        corner & 4 ? box.max[2] : box.min[2]},
                w;
            Vec3Transform(&w, &c, &world);
            const float p[3] = {w.x, w.y, w.z};
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], p[a]);
                high[a] = std::max(high[a], p[a]);
            }
        }
    }
    // The largest side sets the scale for all views. A halfSize of 0.75 times it makes the canvas
    // one and a half times as high as that side.
    const float size = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    const Camera views[kViews] = {{0, 0, 0, size * 0.15f, 0, size * 0.75f},
                                  {-0.7f, 0.45f, 0, size * 0.15f, 0, size * 0.75f},
                                  {-2.3f, -0.6f, 0, size * 0.15f, 0, size * 0.75f}};
    for (std::size_t row = 0; row < bird.sets.size(); ++row) {
        CAnimSet* set = model.controller->GetAnimationSet(bird.sets[row].c_str());
        // Other tracks are switched off so that only the set on track 0 shapes the pose.
        for (int track = 1; track < 8; ++track)
            model.controller->SetTrackEnable(track, 0);
        if (!set || model.controller->SetTrackAnimation(0, bird.sets[row].c_str(), 1.0f, 1) != 0)
            return false;
        for (int pose = 0; pose < kPoses; ++pose) {
            // Poses fall at 0, 1/4, 1/2 and 3/4 of the set, leaving out its end. A length of 4800
            // gives times of 0, 0.25, 0.5 and 0.75.
            model.controller->SetTime(set->length * pose / kPoses * 0.00020833334f);
            // A new device for each pose keeps its recorded draws to that pose alone; the three
            // views then share them.
            FakeDevice device;
            device.world = bird.World();
            model.file.Render(&device, nullptr);
            for (int view = 0; view < kViews; ++view) {
                Canvas canvas(sheet, (pose * kViews + view) * kCellW, static_cast<int>(row) * kCellH, kCellW - 2, kCellH - 2);
                const Camera& cam = views[view];
                // The water: every pixel whose ray meets y = 0 in front of the bird is tinted.
                float waterLeft[3], waterRight[3];
                Project(cam, canvas, 0, 0, -size, waterLeft);
                Project(cam, canvas, 0, 0, size, waterRight);
                // When the view is turned and tilted the two ends land on different rows, and the
                // upper one is used. In the side view both give 79 + 15.8, so the water starts at
                // row 94. It is painted without depth, so parts of the bird below the surface
                // still show.
                const int waterline = static_cast<int>(std::min(waterLeft[1], waterRight[1]));
                for (int y = std::max(0, waterline); y < canvas.h; ++y) {
                    for (int x = 0; x < canvas.w; ++x)
                        canvas.Put(x, y, 96, 128, 150);
                }
                for (const DrawCall& draw : device.draws) {
                    const auto* vertices = reinterpret_cast<const float*>(draw.vertexBytes.data());
                    // A pointer that is not a known key, null included, gets an empty picture here
                    // and so is drawn in magenta.
                    const Picture& texture = pictures[reinterpret_cast<std::uintptr_t>(draw.texture0)];
                    for (std::size_t i = 0; i + 2 < draw.indices.size(); i += 3) {
                        float p[3][3], uv[3][2];
                        for (int k = 0; k < 3; ++k) {
                            // Each vertex is read as eight floats: the position in the first three
                            // and the texture coordinates in the last two.
                            const float* v = vertices + 8 * draw.indices[i + k];
                            D3DVECTOR local{v[0], v[1], v[2]}, world;
                            // The matrix recorded with each draw call is used, as parts of the
                            // model may be drawn under different ones.
                            Vec3Transform(&world, &local, &draw.world);
                            Project(cam, canvas, world.x, world.y, world.z, p[k]);
                            uv[k][0] = v[6];
                            uv[k][1] = v[7];
                        }
                        canvas.Triangle(p, uv, texture);
                    }
                }
            }
        }
    }
    return true;
}

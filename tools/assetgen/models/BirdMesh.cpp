/*
 * Turns a loft into skinned triangles in three passes: a grid of ring points, normals summed over
 * that grid, then two triangles per quad, whose vertices are made on demand. Because the normals
 * are summed before vertices are split by region, the shading stays smooth across a colour border.
 * AddLoftBothSides builds the loft once in a scratch mesh and appends it twice, the second time
 * mirrored.
 */
#include <assetgen/models/BirdMesh.h>

#include <map>
#include <tuple>

namespace assetgen {
namespace {

// Finds the pair of bones around t and blends them linearly; outside the listed range the nearest
// end bone takes all the weight. With different bones at 0.2 and 0.6, t = 0.3 gives 0.75 to the
// first and 0.25 to the second. The list must not be empty.
std::vector<std::pair<int, float>> WeightsAt(const Loft& loft, float t)
{
    const auto& b = loft.bones;
    if (b.size() == 1 || t <= b.front().first)
        return {{b.front().second, 1.0f}};
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
        if (t <= b[k + 1].first) {
            const float f = (t - b[k].first) / (b[k + 1].first - b[k].first);
            if (b[k].second == b[k + 1].second || f <= 0.0f)
                return {{b[k].second, 1.0f}};
            if (f >= 1.0f)
                return {{b[k + 1].second, 1.0f}};
            return {{b[k].second, 1 - f}, {b[k + 1].second, f}};
        }
    }
    return {{b.back().second, 1.0f}};
}

} // namespace

void AddLoft(BirdMesh& mesh, const Loft& loft)
{
    const int ringCount = static_cast<int>(loft.rings.size());
    const int around = loft.around;
    // Ring points on a grid (ring, step around).
    std::vector<Vec3> grid(static_cast<std::size_t>(ringCount) * around);
    for (int i = 0; i < ringCount; ++i) {
        const LoftRing& ring = loft.rings[i];
        // An end ring has a neighbour on one side only; the clamped index then picks the ring
        // itself, which makes its tangent one-sided.
        const Vec3 ahead = loft.rings[std::min(i + 1, ringCount - 1)].centre;
        const Vec3 behind = loft.rings[std::max(i - 1, 0)].centre;
        const Vec3 tangent = Normalised(ahead - behind);
        // Takes out the part of the side axis that runs along the path, so that the ring stands
        // square to it.
        const Vec3 side = Normalised(loft.sideAxis - tangent * Dot(tangent, loft.sideAxis));
        const Vec3 up = Cross(tangent, side);
        for (int j = 0; j < around; ++j) {
            const float phi = 2 * kPi * j / around;
            const float c = std::cos(phi);
            const float height = c >= 0 ? ring.top : ring.bottom;
            grid[i * around + j] = ring.centre + side * (ring.side * std::sin(phi)) + up * (height * c);
        }
    }
    // Smooth normals over the grid, whatever the regions.
    std::vector<Vec3> normals(grid.size());
    // The step wraps around, so the last quad of a ring, at j = around - 1, closes on step 0.
    auto at = [&](int i, int j) { return i * around + (j % around); };
    for (int i = 0; i + 1 < ringCount; ++i) {
        for (int j = 0; j < around; ++j) {
            const Vec3 a = grid[at(i, j)], b = grid[at(i + 1, j)], c = grid[at(i + 1, j + 1)], d = grid[at(i, j + 1)];
            // Left unnormalised on purpose of weighting: the cross product of a flat quad's
            // diagonals is twice its area long, so larger quads count for more in the sum.
            const Vec3 n = Cross(c - a, d - b);
            for (int k : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)})
                normals[k] = normals[k] + n;
        }
    }
    // Vertices shared by the quads of one region.
    std::map<std::tuple<int, int>, std::uint32_t> made;
    auto vertex = [&](int i, int j, int region) {
        const int k = at(i, j);
        const auto key = std::make_tuple(k, region);
        const auto found = made.find(key);
        if (found != made.end())
            return found->second;
        SkinVertex v;
        v.position = grid[k];
        v.normal = Normalised(normals[k]);
        v.region = region;
        v.weights = WeightsAt(loft, ringCount > 1 ? float(i) / (ringCount - 1) : 0.0f);
        mesh.vertices.push_back(v);
        const auto index = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
        made.emplace(key, index);
        return index;
    };
    for (int i = 0; i + 1 < ringCount; ++i) {
        for (int j = 0; j < around; ++j) {
            const float t = (i + 0.5f) / (ringCount - 1);
            const float phi = 2 * kPi * (j + 0.5f) / around;
            const int region = loft.region(t, phi);
            const std::uint32_t a = vertex(i, j, region), b = vertex(i + 1, j, region), c = vertex(i + 1, j + 1, region),
                                d = vertex(i, j + 1, region);
            mesh.faces.push_back({a, b, c});
            mesh.faces.push_back({a, c, d});
        }
    }
}

void AddLoftBothSides(BirdMesh& mesh, const Loft& loft, const std::function<int(int)>& otherSide)
{
    BirdMesh one;
    AddLoft(one, loft);
    for (int side = 0; side < 2; ++side) {
        // The face indices in one count from 0, so each copy shifts them by the vertices already
        // in the mesh.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (SkinVertex v : one.vertices) {
            if (side == 1) {
                v.position.x = -v.position.x;
                v.normal.x = -v.normal.x;
                for (auto& weight : v.weights)
                    weight.first = otherSide(weight.first);
            }
            mesh.vertices.push_back(v);
        }
        for (const auto& f : one.faces)
            mesh.faces.push_back({base + f[0], base + f[1], base + f[2]});
    }
}

} // namespace assetgen

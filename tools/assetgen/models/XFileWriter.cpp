/*
 * Builds the whole model as one string, appended front to back in a single Text buffer, so the
 * order of the calls is the order of the file. WriteXText opens the top frame, WriteMesh fills it
 * with the skin, WriteFrames nests the bones in it, and WriteSet adds a block per motion once that
 * frame is closed. Bones are held in the bird's own space while the output is in model space, so
 * vertices, frames, skin offsets and keys must all go through the same placement or the skin comes
 * apart. Bone names tie the skin weights and the animations to the frames.
 */
#include <assetgen/models/XFileWriter.h>

#include <assetgen/models/BirdTexture.h>

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// Key times are written as whole ticks: a motion of 0.5 s is 2400 ticks long.
constexpr int kTicksPerSecond = 4800;

class Text {
public:
    Text& operator<<(const std::string& s)
    {
        out += s;
        return *this;
    }
    // Writes a fixed number of decimals and no exponent. With 3 decimals, -0.0004 is under the
    // limit of 0.0005 and comes out as 0.000.
    Text& Num(float value, int decimals)
    {
        char buffer[32];
        // "-0.000" and "0.000" are one number; write it one way.
        if (std::fabs(value) < 0.5f * std::pow(10.0f, -decimals))
            value = 0;
        std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
        out += buffer;
        return *this;
    }
    Text& Int(long long value)
    {
        out += std::to_string(value);
        return *this;
    }
    std::string out;
};

// Goes row by row, so the translation, which sits in the fourth row, is written last. The final
// number closes the matrix with two semicolons instead of a comma.
void Matrix(Text& t, const Mat4& m)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            t.Num(m.m[i][j], 6);
            t << (i == 3 && j == 3 ? ";;" : ",");
        }
    }
}

// A bone's local matrix in the bird's space: its turn about its joint, then the step from the
// parent's joint to its own (shifted by the pose).
Mat4 LocalMatrix(const BirdModel& bird, int bone, const BonePose& pose)
{
    // Vectors multiply from the left, so the turn acts before the step. A root has no parent joint
    // and steps from the origin; a joint at x 5 under one at x 2 steps 3.
    const Bone& b = bird.bones[bone];
    const Vec3 parentJoint = b.parent < 0 ? Vec3{} : bird.bones[b.parent].joint;
    return pose.turn * Translation(b.joint - parentJoint + pose.shift);
}

// The same matrix in model space: placement^-1 x local x placement, so that the chain of bones
// multiplies out to the bird's own chain carried into model space.
Mat4 InModelSpace(const BirdModel& bird, const Mat4& local) { return RigidInverse(bird.placement) * local * bird.placement; }

// Writes the bones whose parent is the given index, each with its own children nested inside its
// braces. Every call scans the whole list, so bones may be stored in any order, but a root must
// have exactly -1 as its parent to be found.
void WriteFrames(Text& t, const BirdModel& bird, int parent, int depth)
{
    for (std::size_t i = 0; i < bird.bones.size(); ++i) {
        if (bird.bones[i].parent != parent)
            continue;
        const std::string indent(2 * depth, ' ');
        t << indent << "Frame " << bird.bones[i].name << " {\n" << indent << "  FrameTransformMatrix { ";
        // A default pose gives the rest position, the same one the skin offsets in WriteMesh are
        // made for.
        Matrix(t, InModelSpace(bird, LocalMatrix(bird, static_cast<int>(i), BonePose{})));
        t << " }\n";
        WriteFrames(t, bird, static_cast<int>(i), depth + 1);
        t << indent << "}\n";
    }
}

// A count, then one vector per line.
template <typename At>
void Vectors(Text& t, const std::string& indent, std::size_t count, int decimals, At at)
{
    t << indent << std::to_string(count) << ";\n";
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 v = at(i);
        t << indent;
        t.Num(v.x, decimals) << ";";
        t.Num(v.y, decimals) << ";";
        // The closing mark comes with the last vector, so the count has to be at least 1.
        t.Num(v.z, decimals) << (i + 1 == count ? ";;\n" : ";,\n");
    }
}

// WriteMesh uses this for the positions and again for the normals: each vertex has its one normal
// at the same index, so both lists share the same triangles.
void Faces(Text& t, const std::string& indent, const BirdMesh& mesh)
{
    t << indent << std::to_string(mesh.faces.size()) << ";\n";
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        t << indent << "3;" << std::to_string(mesh.faces[f][0]) << "," << std::to_string(mesh.faces[f][1]) << ","
          << std::to_string(mesh.faces[f][2]) << (f + 1 == mesh.faces.size() ? ";;\n" : ";,\n");
    }
}

void WriteMesh(Text& t, const BirdModel& bird)
{
    const BirdMesh& mesh = bird.mesh;
    const auto& vs = mesh.vertices;
    t << "  Mesh " << bird.frameName << "Mesh {\n";
    Vectors(t, "    ", vs.size(), 3, [&](std::size_t i) { return Transform(vs[i].position, bird.placement); });
    Faces(t, "    ", mesh);
    t << "    MeshNormals {\n";
    Vectors(t, "      ", vs.size(), 4, [&](std::size_t i) { return Normalised(TransformDirection(vs[i].normal, bird.placement)); });
    Faces(t, "      ", mesh);
    t << "    }\n    MeshTextureCoords {\n      " << std::to_string(vs.size()) << ";\n";
    for (std::size_t i = 0; i < vs.size(); ++i) {
        float u = 0, v = 0;
        // The texture spot is found from the untransformed position and normal, so a change of
        // placement does not shift the plumage.
        AtlasUv(vs[i].region, LightOf(vs[i].normal), vs[i].position, u, v);
        t << "      ";
        t.Num(u, 4) << ";";
        t.Num(v, 4) << (i + 1 == vs.size() ? ";;\n" : ";,\n");
    }
    // One material for every face. Its alpha just below 1 lets the water reflection blend the
    // bird in; the texture itself is opaque.
    t << "    }\n    MeshMaterialList {\n      1;\n      " << std::to_string(mesh.faces.size()) << ";\n      ";
    // One material index per face, all 0, with a line break after every 32.
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        t << (f + 1 == mesh.faces.size() ? "0;;\n" : (f % 32 == 31 ? "0,\n      " : "0,"));
    t << "      Material plumage {\n        1.000000;1.000000;1.000000;0.990000;;\n        8.000000;\n"
         "        0.000000;0.000000;0.000000;;\n        0.000000;0.000000;0.000000;;\n"
         "        TextureFilename { \"" << bird.texture << "\"; }\n      }\n    }\n";

    int maxPerVertex = 1;
    for (const SkinVertex& v : vs)
        maxPerVertex = std::max(maxPerVertex, static_cast<int>(v.weights.size()));
    // The second number is the upper bound for a triangle whose three corners share no bone: 2
    // weights per vertex give 6.
    t << "    XSkinMeshHeader { " << std::to_string(maxPerVertex) << "; " << std::to_string(3 * maxPerVertex) << "; "
      << std::to_string(bird.bones.size()) << "; }\n";
    // Vertices list their bones, but the file wants each bone to list its vertices, so the
    // relation is turned round here. Indices and weights are written from the same entries, which
    // keeps the k-th weight with the k-th index.
    for (std::size_t b = 0; b < bird.bones.size(); ++b) {
        std::vector<std::pair<std::size_t, float>> entries;
        for (std::size_t i = 0; i < vs.size(); ++i) {
            for (const auto& [bone, weight] : vs[i].weights) {
                if (bone == static_cast<int>(b))
                    entries.emplace_back(i, weight);
            }
        }
        if (entries.empty())
            continue; // a bone that moves no vertex has no weights to write
        t << "    SkinWeights {\n      \"" << bird.bones[b].name << "\";\n      " << std::to_string(entries.size()) << ";\n      ";
        for (std::size_t k = 0; k < entries.size(); ++k)
            t << std::to_string(entries[k].first) << (k + 1 == entries.size() ? ";\n      " : (k % 24 == 23 ? ",\n      " : ","));
        for (std::size_t k = 0; k < entries.size(); ++k) {
            t.Num(entries[k].second, 4);
            t << (k + 1 == entries.size() ? ";\n      " : (k % 16 == 15 ? ",\n      " : ","));
        }
        // The offset matrix takes a rest-pose vertex into the bone's own space.
        Mat4 rest = Translation(bird.bones[b].joint);
        // The steps from the root down to a bone add up to its joint, so the inner product is the
        // bone's rest matrix in model space. Its inverse cancels the chain of frames at rest and
        // leaves the mesh where it was written.
        Matrix(t, RigidInverse(RigidInverse(bird.placement) * rest * bird.placement));
        t << "\n    }\n";
    }
    t << "  }\n";
}

void WriteSet(Text& t, const BirdModel& bird, const MotionSet& set)
{
    const int lengthTicks = static_cast<int>(std::lround(set.seconds * kTicksPerSecond));
    std::vector<Pose> poses(set.keys);
    std::vector<int> times(set.keys);
    for (int k = 0; k < set.keys; ++k) {
        // Spreads the keys evenly and puts the last exactly on the end: 2400 ticks and 5 keys give
        // 0, 600, 1200, 1800 and 2400. A set needs at least 2 keys, as the divisor is one less.
        times[k] = static_cast<int>(std::lround(double(lengthTicks) * k / (set.keys - 1)));
        // Each bone starts at rest, so one that the motion leaves alone still gets valid keys.
        poses[k].assign(bird.bones.size(), BonePose{});
        // Sampled at the rounded tick, not the ideal time, so that the pose belongs to the time
        // written beside it.
        set.pose(times[k] / float(kTicksPerSecond), poses[k]);
    }
    t << "AnimationSet " << set.name << " {\n";
    for (std::size_t b = 0; b < bird.bones.size(); ++b) {
        t << "  Animation {\n    AnimationKey {\n      0;\n      " << std::to_string(set.keys) << ";\n";
        std::vector<Vec3> positions;
        for (int k = 0; k < set.keys; ++k) {
            const Mat4 m = InModelSpace(bird, LocalMatrix(bird, static_cast<int>(b), poses[k][b]));
            Quat q = QuatFromMatrix(m);
            // The reader negates w; every key keeps w of one sign so that blends and slerps
            // between keys take the short way.
            if (q.w > 0)
                q = {-q.x, -q.y, -q.z, -q.w};
            t << "      " << std::to_string(times[k]) << ";4;";
            t.Num(-q.w, 6) << ",";
            t.Num(q.x, 6) << ",";
            t.Num(q.y, 6) << ",";
            t.Num(q.z, 6) << (k + 1 == set.keys ? ";;;\n" : ";;,\n");
            // Positions go into a key block of their own further down, so they are kept until the
            // rotations are written.
            positions.push_back({m.m[3][0], m.m[3][1], m.m[3][2]});
        }
        // Bones never change size, so two scale keys of 1, at the start and at the end, cover the
        // whole set.
        t << "    }\n    AnimationKey {\n      1;\n      2;\n      0;3;1.000000,1.000000,1.000000;;,\n      "
          << std::to_string(lengthTicks) << ";3;1.000000,1.000000,1.000000;;;\n    }\n    AnimationKey {\n      2;\n      "
          << std::to_string(set.keys) << ";\n";
        for (int k = 0; k < set.keys; ++k) {
            t << "      " << std::to_string(times[k]) << ";3;";
            t.Num(positions[k].x, 3) << ",";
            t.Num(positions[k].y, 3) << ",";
            t.Num(positions[k].z, 3) << (k + 1 == set.keys ? ";;;\n" : ";;,\n");
        }
        t << "    }\n    { " << bird.bones[b].name << " }\n  }\n";
    }
    t << "}\n";
}

} // namespace

std::string WriteXText(const BirdModel& bird)
{
    Text t;
    t << "xof 0303txt 0032\n\n";
    t << "Frame " << bird.frameName << " {\n  FrameTransformMatrix { ";
    // The top frame adds no transform of its own, because the mesh and the bones below it are
    // already in model space.
    Matrix(t, Mat4{});
    t << " }\n";
    WriteMesh(t, bird);
    WriteFrames(t, bird, -1, 1);
    t << "}\n\n";
    for (const MotionSet& set : bird.sets)
        WriteSet(t, bird, set);
    return t.out;
}

} // namespace assetgen

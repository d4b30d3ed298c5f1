// A bird as the generator builds it before it is written out: bones with their rest joints, the
// skinned mesh, the animation sets as functions of time, all in the bird's own space (metres,
// forward +z, up +y, the waterline at y = 0), and the placement that turns that space into the
// model file's (its scale, heading and height, which the scene's drawing expects).
#pragma once

#include <assetgen/models/BirdMesh.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Bone {
    std::string name;
    int parent = -1; // -1: the root bone
    Vec3 joint;      // rest position in the bird's space
};

// A bone's pose: its turn about its joint, and how far its joint moves from the rest position
// (in its parent's space).
struct BonePose {
    Mat4 turn;
    Vec3 shift;
};
using Pose = std::vector<BonePose>;

struct MotionSet {
    std::string name;
    float seconds = 1;
    int keys = 2;                                      // evenly spaced keys from 0 to seconds, both ends included
    std::function<void(float time, Pose& pose)> pose;  // pose starts at rest for every key
};

struct BirdModel {
    std::string frameName; // the top frame, which holds the skinned mesh
    std::string texture;   // the texture's archive path, as the model names it
    std::vector<Bone> bones;
    BirdMesh mesh;
    std::vector<MotionSet> sets;
    Mat4 placement;        // bird space to model space

    int BoneIndex(const std::string& name) const
    {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// The placement of a bird built in metres into a model drawn at scale s, turned about y by yaw
// (radians) and with its waterline at height y (model units).
inline Mat4 Placement(float scale, float yaw, float waterline)
{
    return Scaling(1 / scale) * Yaw(yaw) * Translation({0, waterline, 0});
}

} // namespace assetgen

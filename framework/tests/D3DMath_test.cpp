/*
 * Checks the vector, matrix, quaternion and distance helpers against results worked out by hand,
 * or against a second route to the same result. The tests share constants and two small helpers
 * but no changing state, so they can run in any order. Vectors are rows multiplied from the left,
 * which puts a translation in the fourth row of a matrix. The triangle checks start from simple
 * shapes in the z = 0 plane and then repeat the same cases after a rigid move, so expected points
 * are carried along by the transform helpers that other tests here check by themselves.
 */
#include <framework/D3DMath.h>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr float kEps = 1e-5f;

void ExpectVecNear(const D3DVECTOR& a, const D3DVECTOR& b)
{
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

float Norm(const D3DXQUATERNION& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

TEST(Math3D, TransformDropsWInsteadOfDividingByIt)
{
    // The input gives x' = 3 + 2 = 5 and w' = 3 + 1 = 4. A perspective divide would turn the
    // result into (1.25, 1, 1.25), so the two behaviours cannot be confused.
    D3DMATRIX m;
    MatrixIdentity(&m);
    m._14 = 1.0f; // w' = x + 1
    m._41 = 2.0f;
    const D3DVECTOR v{3, 4, 5};
    D3DVECTOR out;
    Vec3Transform(&out, &v, &m);
    ExpectVecNear(out, {5, 4, 5});
}

TEST(Math3D, SlerpOfOppositeQuaternionsGivesTheSecondForEveryT)
{
    // The cosine between these two is -1, where spherical weights would divide by sin(pi) = 0. The
    // result is the second quaternion even at t = 0, which is harmless as a rotation because q and
    // -q turn a vector alike.
    const D3DXQUATERNION q{0.5f, 0.5f, 0.5f, 0.5f};
    const D3DXQUATERNION minusQ{-0.5f, -0.5f, -0.5f, -0.5f};
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        D3DXQUATERNION out;
        QuaternionSlerp(&out, &q, &minusQ, t);
        EXPECT_NEAR(out.x, -0.5f, kEps) << "t " << t;
        EXPECT_NEAR(out.w, -0.5f, kEps) << "t " << t;
    }
}

TEST(Math3D, SlerpIsLinearOnlyWhenTheQuaternionsAreClose)
{
    struct Case {
        float cosine;
        bool linear;
    };
    // The two cosines only bracket the switch between the methods. For 0.96, b.z is 0.28 and the
    // linear midpoint (0.14, 0.98) has length 0.98995, clearly below 1. For 0.9 a linear midpoint
    // would point in the same direction as the spherical one, so the length check is what tells
    // them apart.
    for (const Case c : {Case{0.96f, true}, Case{0.9f, false}}) {
        const D3DXQUATERNION a{0, 0, 0, 1};
        const D3DXQUATERNION b{0, 0, std::sqrt(1 - c.cosine * c.cosine), c.cosine};
        D3DXQUATERNION out;
        QuaternionSlerp(&out, &a, &b, 0.5f);
        if (c.linear) {
            EXPECT_NEAR(out.z, 0.5f * b.z, kEps);
            EXPECT_NEAR(out.w, 0.5f * (1 + c.cosine), kEps);
            EXPECT_LT(Norm(out), 1.0f - 1e-3f);
        } else {
            EXPECT_NEAR(Norm(out), 1.0f, kEps) << "spherical weights keep unit length";
            EXPECT_NEAR(std::atan2(out.z, out.w), 0.5f * std::acos(c.cosine), kEps);
        }
    }
}

TEST(Math3D, TriangleDistanceIsSignedAndMeasuredFromEdgeLinesOrCorners)
{
    // An obtuse-free triangle in the z = 0 plane; its normal (c1 - c0) x (c2 - c0) is +z.
    const D3DVECTOR c0{0, 0, 0}, c1{1, 0, 0}, c2{0.5f, 1, 0};
    struct Case {
        const char* what;
        D3DVECTOR p;
        float distance;
        D3DVECTOR nearest;
    };
    const Case cases[] = {
        {"above the interior", {0.5f, 0.3f, 3}, 3, {0.5f, 0.3f, 0}},
        {"below the interior", {0.5f, 0.3f, -2}, -2, {0.5f, 0.3f, 0}},
        {"on an edge counts as inside", {0.5f, 0, 1}, 1, {0.5f, 0, 0}},
        // Beyond the edge c0 c1 and beyond its end c1: the distance from the whole line,
        // sqrt(1.25), not from the corner c1, sqrt(1.29).
        {"beyond an edge's end", {1.2f, -1, 0.5f}, std::sqrt(1.25f), {1.2f, 0, 0}},
        {"beyond corner c0", {-1, -0.2f, -1}, -std::sqrt(2.04f), c0},
        {"beyond corner c2", {0.5f, 2, 1}, std::sqrt(2.0f), c2},
    };
    for (const Case& c : cases) {
        D3DVECTOR nearest;
        // With a null normal the sign comes from the order of the corners: points on the +z side
        // are positive. In these cases a point outside one edge is measured from that edge's line,
        // and a point outside two edges from the corner they share.
        EXPECT_NEAR(PointTriangleDistance(&nearest, &c.p, &c0, &c1, &c2, nullptr), c.distance, kEps) << c.what;
        ExpectVecNear(nearest, c.nearest);
    }
}

// The seven regions of a right triangle c0 (0, 0, 0), c1 (4, 0, 0), c2 (0, 3, 0) whose normal is +z,
// for points 2 above or below its plane, with the distance and nearest point each must give.
struct TriangleRegion {
    const char* region;
    D3DVECTOR p;
    float distance;
    D3DVECTOR nearest;
};

// For the c1 c2 row, the edge lies on 3x + 4y = 12 and (3, 2) gives 17, so the point is (17 - 12)
// / 5 = 1 outside it. The foot is (3 - 0.6, 2 - 0.8) = (2.4, 1.2), and with the height of 2 the
// distance is sqrt(1 + 4).
const TriangleRegion kTriangleRegions[] = {
    {"above the inside", {1, 1, 2}, 2, {1, 1, 0}},
    {"below the inside", {1, 1, -2}, -2, {1, 1, 0}},
    {"beyond edge c0 c1", {2, -1, 2}, std::sqrt(5.0f), {2, 0, 0}},
    {"beyond edge c0 c1, below", {2, -1, -2}, -std::sqrt(5.0f), {2, 0, 0}},
    {"beyond edge c1 c2", {3, 2, 2}, std::sqrt(5.0f), {2.4f, 1.2f, 0}},
    {"beyond edge c2 c0", {-1, 1, 2}, std::sqrt(5.0f), {0, 1, 0}},
    {"beyond corner c1", {5, -0.5f, 2}, std::sqrt(5.25f), {4, 0, 0}},
    {"beyond corner c0", {-1, -1, 2}, std::sqrt(6.0f), {0, 0, 0}},
    {"beyond corner c2", {-0.5f, 4, 2}, std::sqrt(5.25f), {0, 3, 0}},
    {"beyond corner c2, below", {-0.5f, 4, -2}, -std::sqrt(5.25f), {0, 3, 0}},
};

// The same triangle and points moved rigidly: the distances and the nearest points move along.
TEST(Math3D, TriangleDistanceInEveryRegionOfTiltedAndUprightTriangles)
{
    struct Placement {
        const char* what;
        D3DVECTOR axis;
        float angle;
        D3DVECTOR offset;
    } placements[] = {
        {"upright, facing z", {0, 0, 1}, 0, {0, 0, 0}},
        {"upright, facing x", {0, 1, 0}, std::numbers::pi_v<float> / 2, {-30, 12, 45}},
        {"upright, turned 30 degrees", {0, 1, 0}, std::numbers::pi_v<float> / 6, {1, 2, 3}},
        {"flat, facing y", {1, 0, 0}, -std::numbers::pi_v<float> / 2, {0, -10, 0}},
        {"tilted", {1, 2, 3}, 0.9f, {5, -3, 7}},
        {"tilted the other way", {-2, 1, 0.5f}, 2.2f, {-4, 8, 1}},
    };
    const D3DVECTOR c0{0, 0, 0}, c1{4, 0, 0}, c2{0, 3, 0}, up{0, 0, 1};
    for (const Placement& placement : placements) {
        D3DVECTOR axis;
        // The tilted axes in the table are not of unit length, so they are normalised before a
        // rotation is built from them.
        Vec3Normalize(&axis, &placement.axis);
        D3DMATRIX m;
        MatrixRotationAxis(&m, &axis, placement.angle);
        // The translation has to follow the rotation, which fills the whole matrix and would
        // overwrite an offset set earlier.
        MatrixTranslate(&m, &placement.offset);
        auto place = [&](const D3DVECTOR& v) {
            D3DVECTOR out;
            Vec3Transform(&out, &v, &m);
            return out;
        };
        const D3DVECTOR t0 = place(c0), t1 = place(c1), t2 = place(c2);
        // A normal is a direction, so it goes through the rotation alone. Through m it would pick
        // up the offset as well.
        D3DMATRIX turn;
        MatrixRotationAxis(&turn, &axis, placement.angle);
        D3DVECTOR normal;
        Vec3Transform(&normal, &up, &turn);
        for (const TriangleRegion& r : kTriangleRegions) {
            const D3DVECTOR p = place(r.p);
            // Each region runs once with the normal left to the function and once with the turned
            // normal given. Both must agree in sign, distance and nearest point.
            const D3DVECTOR* normals[] = {nullptr, &normal};
            for (const D3DVECTOR* given : normals) {
                D3DVECTOR nearest;
                // The tolerance is wider than kEps because coordinates reach about 45 here, where
                // neighbouring floats are already about 4e-6 apart.
                EXPECT_NEAR(PointTriangleDistance(&nearest, &p, &t0, &t1, &t2, given), r.distance, 1e-4f)
                    << placement.what << ", " << r.region;
                const D3DVECTOR expected = place(r.nearest);
                EXPECT_NEAR(nearest.x, expected.x, 1e-4f) << placement.what << ", " << r.region;
                EXPECT_NEAR(nearest.y, expected.y, 1e-4f) << placement.what << ", " << r.region;
                EXPECT_NEAR(nearest.z, expected.z, 1e-4f) << placement.what << ", " << r.region;
            }
        }
    }
}

TEST(Math3D, TriangleDistanceUsesAGivenNormalAsItIs)
{
    const D3DVECTOR c0{0, 0, 0}, c1{1, 0, 0}, c2{0, 1, 0};
    const D3DVECTOR down{0, 0, -1};
    const D3DVECTOR p{0.2f, 0.2f, 3};
    // The corners wind towards +z, which would give +3, but the given normal points down and turns
    // the sign. The null first argument shows that the nearest point is optional.
    EXPECT_NEAR(PointTriangleDistance(nullptr, &p, &c0, &c1, &c2, &down), -3.0f, kEps);
}

TEST(Math3D, LineDistanceGivesTheFootOnTheInfiniteLine)
{
    // The foot (5, 0, 0) lies beyond b, so a distance clamped to the segment would be sqrt(34)
    // instead of sqrt(3 * 3 + 4 * 4) = 5.
    const D3DVECTOR a{0, 0, 0}, b{2, 0, 0}, p{5, 3, 4};
    D3DVECTOR foot;
    EXPECT_NEAR(PointLineDistance(&foot, &p, &a, &b), 5.0f, kEps);
    ExpectVecNear(foot, {5, 0, 0});
}

TEST(Math3D, TranslateMovesTheRotatedResult)
{
    D3DMATRIX m;
    const D3DVECTOR zAxis{0, 0, 1};
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the offset then gives (5, 1, 0).
    // Translating first would give (0, 6, 0).
    MatrixRotationAxis(&m, &zAxis, std::numbers::pi_v<float> / 2);
    const D3DVECTOR t{5, 0, 0};
    MatrixTranslate(&m, &t);
    const D3DVECTOR v{1, 0, 0};
    D3DVECTOR out;
    Vec3Transform(&out, &v, &m);
    ExpectVecNear(out, {5, 1, 0});
}

TEST(Math3D, QuaternionMatrixMatchesTheAxisRotation)
{
    const float angle = 0.7f;
    // A unit quaternion holds the sine and cosine of half the angle. Comparing all sixteen
    // elements also pins the direction of rotation, since the opposite one would swap the signs of
    // the sine terms.
    const D3DXQUATERNION q{0, std::sin(angle / 2), 0, std::cos(angle / 2)};
    D3DMATRIX fromQuaternion, fromAxis;
    MatrixRotationQuaternion(&fromQuaternion, &q);
    const D3DVECTOR yAxis{0, 1, 0};
    MatrixRotationAxis(&fromAxis, &yAxis, angle);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(fromQuaternion.m[i][j], fromAxis.m[i][j], kEps);

    // A diagonal computed as w * w + x * x - y * y - z * z would give 4 here, while 1 - 2 * (y * y
    // + z * z) gives 1.
    const D3DXQUATERNION doubled{0, 0, 0, 2};
    MatrixRotationQuaternion(&fromQuaternion, &doubled);
    EXPECT_FLOAT_EQ(fromQuaternion._11, 1.0f) << "w alone never enters the diagonal: q is not normalised";
    EXPECT_FLOAT_EQ(fromQuaternion._12, 0.0f);
}

TEST(Math3D, CrossAndLerp)
{
    const D3DVECTOR x{1, 0, 0}, y{0, 1, 0};
    D3DVECTOR out;
    Vec3Cross(&out, &x, &y);
    ExpectVecNear(out, {0, 0, 1});
    const D3DVECTOR a{0, 10, -4}, b{2, 20, 4};
    // Each component is a + 0.25 * (b - a), for example 10 + 0.25 * 10 = 12.5, so t = 0 stands for
    // a and not b.
    Vec3Lerp(&out, &a, &b, 0.25f);
    ExpectVecNear(out, {0.5f, 12.5f, -2});
}

} // namespace

/*
 * Compares the matrix functions with results worked out by hand, which fixes their conventions:
 * row vectors, left-handed views and depth from 0 to 1. Expected matrices are written row by row
 * through Rows. Points go through Transform, which also divides by w, so projections can be
 * checked by where they put a point.
 */
#include <platform/d3dx.h>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// An absolute tolerance, needed because the cosine of a float quarter turn is not exactly 0.
constexpr float kEps = 1e-5f;

// Value i goes to row i / 4 and column i % 4, so i = 6 lands in m[1][2], which is _23. At most 16
// values fit; with fewer, the rest stays 0.
D3DMATRIX Rows(std::initializer_list<float> values)
{
    D3DMATRIX m{};
    int i = 0;
    for (float v : values) {
        m.m[i / 4][i % 4] = v;
        ++i;
    }
    return m;
}

void ExpectMatrixNear(const D3DMATRIX& actual, const D3DMATRIX& expected)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], kEps) << "element " << i + 1 << j + 1;
}

// Divides by w, so the point must not end up with w = 0, as one at the eye of a perspective would.
D3DVECTOR Transform(const D3DVECTOR& v, const D3DMATRIX& m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, &v, &m);
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

TEST(D3DXMath, MultiplyIsRowTimesColumnAndMayWriteIntoAnInput)
{
    D3DMATRIX a = Rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});
    const D3DMATRIX b = Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
    const D3DMATRIX expected = Rows({-2, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 3, 5, 1});
    // The output is also the left input. Writing in place would turn a's first element into -2 and
    // then use it for the second, giving -2 instead of 1.
    D3DXMatrixMultiply(&a, &a, &b);
    ExpectMatrixNear(a, expected);
}

TEST(D3DXMath, RotationAxisNormalisesTheAxisAndTurnsXIntoY)
{
    D3DMATRIX m;
    // Of length 2 on purpose: used without normalising, it would scale as well as turn.
    const D3DVECTOR axis{0, 0, 2};
    D3DXMatrixRotationAxis(&m, &axis, std::numbers::pi_v<float> / 2);
    ExpectMatrixNear(m, Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    const D3DVECTOR yAxis{0, 1, 0};
    const float angle = 0.3f;
    D3DXMatrixRotationAxis(&m, &yAxis, angle);
    const float c = std::cos(angle), s = std::sin(angle);
    ExpectMatrixNear(m, Rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}));
}

TEST(D3DXMath, PerspectiveMapsNearAndFarToDepthZeroAndOne)
{
    D3DMATRIX m;
    // Half of the 90 degree angle has tangent 1, so _22 is 1 and _11 is 1 / 2 for the aspect of 2.
    D3DXMatrixPerspectiveFovLH(&m, std::numbers::pi_v<float> / 2, 2.0f, 1.0f, 11.0f);
    ExpectMatrixNear(m, Rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0}));
    EXPECT_NEAR(Transform({0, 0, 1}, m).z, 0.0f, kEps);
    EXPECT_NEAR(Transform({0, 0, 11}, m).z, 1.0f, kEps);
    EXPECT_NEAR(Transform({2, 1, 1}, m).x, 1.0f, kEps) << "the right edge at the near plane";
}

TEST(D3DXMath, OrthoScalesTheBoxToClipSpace)
{
    D3DMATRIX m;
    // The entries are 2 / 4, 2 / 2, 1 / (5 - 1) and 1 / (1 - 5).
    D3DXMatrixOrthoLH(&m, 4.0f, 2.0f, 1.0f, 5.0f);
    ExpectMatrixNear(m, Rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f, 0, 0, 0, -0.25f, 1}));
}

TEST(D3DXMath, LookAtPutsTheEyeAtTheOriginLookingDownZ)
{
    struct Case {
        D3DVECTOR eye, at, probe, expected;
    };
    // From (5, 0, 0) the view runs along -x, which puts world z on the right: (5, 0, 1) is seen at
    // (1, 0, 0), and the origin lies 5 ahead.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 0}, {1, 2, 0}, {1, 2, 5}},
        {{5, 0, 0}, {0, 0, 0}, {5, 0, 1}, {1, 0, 0}},
        {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}},
    };
    const D3DVECTOR up{0, 1, 0};
    for (const Case& c : cases) {
        D3DMATRIX m;
        D3DXMatrixLookAtLH(&m, &c.eye, &c.at, &up);
        const D3DVECTOR r = Transform(c.probe, m);
        EXPECT_NEAR(r.x, c.expected.x, kEps);
        EXPECT_NEAR(r.y, c.expected.y, kEps);
        EXPECT_NEAR(r.z, c.expected.z, kEps);
    }
}

TEST(D3DXMath, NormaliseGivesUnitLengthAndZeroForZero)
{
    D3DVECTOR out;
    const D3DVECTOR v{3, 4, 0};
    D3DXVec3Normalize(&out, &v);
    EXPECT_NEAR(out.x, 0.6f, kEps);
    EXPECT_NEAR(out.y, 0.8f, kEps);
    // Zero must come back exactly, without a tolerance, since no division takes place.
    const D3DVECTOR zero{0, 0, 0};
    D3DXVec3Normalize(&out, &zero);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
}

TEST(D3DXMath, TransformKeepsTheHomogeneousWeight)
{
    // The 2 in the fourth column makes w = 1 * 2 + 1 = 3, while x stays 1 + 10 = 11 and is not
    // divided by it.
    const D3DMATRIX m = Rows({1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
    const D3DVECTOR v{1, 2, 3};
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, &v, &m);
    EXPECT_FLOAT_EQ(r.x, 11);
    EXPECT_FLOAT_EQ(r.y, 22);
    EXPECT_FLOAT_EQ(r.z, 33);
    EXPECT_FLOAT_EQ(r.w, 3);
}

} // namespace

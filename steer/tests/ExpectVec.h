// Component-wise comparison of the kit's vectors for the tests.
#pragma once

#include <steer/Vec3.h>

#include <gtest/gtest.h>

inline void ExpectVecNear(const OpenSteer::Vec3& a, const OpenSteer::Vec3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

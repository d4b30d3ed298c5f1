// The pictures that scroll under wrap addressing (the clouds, the ripple pattern) tile without a
// seam: across each edge the picture changes no more than between neighbouring pixels inside.
#include "DecodedPicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Mean absolute difference of every channel between two rows (or columns) of a picture.
double Step(const Decoded& p, bool columns, int a, int b)
{
    const int n = columns ? p.height : p.width;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* x = &p.rgba[(columns ? std::size_t(i) * p.width + a : std::size_t(a) * p.width + i) * 4];
        const std::uint8_t* y = &p.rgba[(columns ? std::size_t(i) * p.width + b : std::size_t(b) * p.width + i) * 4];
        for (int c = 0; c < 4; ++c)
            sum += std::abs(int(x[c]) - int(y[c]));
    }
    return sum / (n * 4);
}

class Tiling : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { StartDecoder(); }
};

TEST_P(Tiling, JoinsItselfAtEveryEdge)
{
    InstalledArchive archive;
    Decoded picture;
    ASSERT_TRUE(Decode(archive, GetParam(), picture));
    for (bool columns : {true, false}) {
        const int last = (columns ? picture.width : picture.height) - 1;
        double inside = 0;
        for (int i = 0; i < last; ++i)
            inside += Step(picture, columns, i, i + 1) / last;
        EXPECT_LT(Step(picture, columns, last, 0), 2.5 * inside + 1) << (columns ? "left and right" : "top and bottom");
    }
}

INSTANTIATE_TEST_SUITE_P(Scrolling, Tiling,
                         ::testing::Values("01/clouds_summer.dds", "01/clouds_autumn.dds", "02/clouds_summer.dds",
                                           "02/clouds_spring.dds", "03/clouds_spring.dds", "03/clouds_winter.dds",
                                           "03/clouds_autumn.dds", "water_a.dds"));

} // namespace

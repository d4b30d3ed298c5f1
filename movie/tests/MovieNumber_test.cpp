// Number values of texts, and texts of numbers, as the movie's scripts see them.
#include <movie/MovieNumber.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MovieNumber, TextsToNumbers)
{
    EXPECT_EQ(MovieNumber("125"), 125);
    EXPECT_EQ(MovieNumber(" 33 "), 33);
    EXPECT_EQ(MovieNumber("-5"), -5);
    EXPECT_EQ(MovieNumber(""), 0);
    EXPECT_EQ(MovieNumber("2.5"), 2.5);
    for (const char* text : {"12abc", "abc", "nan", "inf", "0x10", "1 2"})
        EXPECT_TRUE(std::isnan(MovieNumber(text))) << text;
}

TEST(MovieNumber, NumbersToTexts)
{
    EXPECT_EQ(MovieNumberText(300), "300");
    EXPECT_EQ(MovieNumberText(-5), "-5");
    EXPECT_EQ(MovieNumberText(2.5), "2.5");
    EXPECT_EQ(MovieNumberText(std::nan("")), "NaN");
}

} // namespace

// Colours from hex text, thousands separators, and the list shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "frame/Utility.h"

namespace {

// Each pair of digits is one channel divided by 255: 3b is 3 * 16 + 11 = 59. Only the first row
// has a fourth pair, 80, which is 128; six digits give an alpha of 1.
TEST(UtilityTest, HexToColorDropsThePrefixesAndReadsAlphaOnlyFromEightDigits) {
    struct Case {
        const char* hex;
        engine::Color color;
    } cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.f}},
        {"0x00FF00", {0, 1, 0, 1}},
        {"3b3253", {59 / 255.f, 50 / 255.f, 83 / 255.f, 1}},
        {"dbd5e4", {219 / 255.f, 213 / 255.f, 228 / 255.f, 1}},
    };
    for (const Case& c : cases) {
        engine::Color got = Utility::HexToColor(c.hex);
        EXPECT_FLOAT_EQ(got.r, c.color.r) << c.hex;
        EXPECT_FLOAT_EQ(got.g, c.color.g) << c.hex;
        EXPECT_FLOAT_EQ(got.b, c.color.b) << c.hex;
        EXPECT_FLOAT_EQ(got.a, c.color.a) << c.hex;
    }
}

// The sign must not count as a digit, or -999 would gain a comma. INT_MIN is the hard case, since
// its positive counterpart does not fit in an int.
TEST(UtilityTest, ThousandsSeparatorGroupsDigitsInThrees) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},        {-1500, "-1,500"}, {1234567, "1,234,567"},     {999, "999"},
        {1000, "1,000"}, {-999, "-999"},    {INT_MAX, "2,147,483,647"}, {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::ChangeThousandsSeparator(c.value), c.text) << c.value;
}

TEST(UtilityTest, ShuffleListKeepsEveryItemAndEmptiesTheInput) {
    std::vector<int> input{1, 2, 2, 3, 4, 5, 6, 7, 8, 9};
    // Copied first because the call empties its input. The result is sorted before comparing, as
    // its order is random; the doubled 2 shows that duplicates survive.
    std::vector<int> copy = input;
    std::vector<int> out = Utility::ShuffleList(input);
    EXPECT_TRUE(input.empty());
    std::vector<int> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, copy);
}

}  // namespace

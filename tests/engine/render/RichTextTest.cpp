/*
 * Checks how RichText turns marked-up text into runs that each carry a colour, a size and a flag
 * for tagged colour. A table of inputs and expected runs goes through one parameterised test,
 * which compares whole run lists, so a wrong split or a missed merge fails as surely as wrong
 * text. Separate tests cover alpha scaling, stripping, and very deep or malformed input. A tag
 * that does not parse is expected to stay in the text as written.
 */
#include "render/internal/RichText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stay out here.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" rgba(" << r.color.r << "," << r.color.g << "," << r.color.b << ","
        << r.color.a << ") size " << r.size << (r.colorTagged ? " tagged" : "") << "}";
}

namespace {

// Opaque white: tag alpha is scaled by the base alpha, so with 1 here the table can expect a tag's
// own alpha unchanged.
const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// No size tag in the table asks for 20, so a run that returns to the base size can be told from
// one that kept a tag's size.
constexpr float kSize = 20;

TextRun Plain(const std::string& text, float size = kSize) {
    return {text, kBase, size, false};
}
TextRun Tinted(const std::string& text, Color c, float size = kSize) {
    return {text, c, size, true};
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct Case {
    const char* name;
    std::string input;
    std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesRuns) {
    const Case& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.input, kBase, kSize), c.runs) << c.input;
}

// A closing tag ends the innermost open tag of its own kind. In the crossed case, </color> drops
// the red but leaves size 30 for "b", and </size> then brings "c" back to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        Case{"Empty", "", {}}, Case{"PlainText", "Score 12", {Plain("Score 12")}},
        Case{"ColourInTheMiddle",
             "a<color=#ff0000>b</color>c",
             {Plain("a"), Tinted("b", kRed), Plain("c")}},
        Case{
            "ColourWithAlpha", "<color=#0000FF80>x</color>", {Tinted("x", {0, 0, 1, 128 / 255.f})}},
        Case{"SizeNestedInColour",
             "<color=#ff0000>a<size=30>b</size>c</color>",
             {Tinted("a", kRed), Tinted("b", kRed, 30), Tinted("c", kRed)}},
        Case{"SameTagNested",
             "<color=#ff0000>a<color=#0000ff>b</color>c</color>d",
             {Tinted("a", kRed), Tinted("b", kBlue), Tinted("c", kRed), Plain("d")}},
        Case{"CrossedTagsCloseTheirOwnKind",
             "<color=#ff0000><size=30>a</color>b</size>c",
             {Tinted("a", kRed, 30), Plain("b", 30), Plain("c")}},
        Case{"FractionalSize", "<size=12.5>x</size>", {Plain("x", 12.5f)}},
        Case{"TagNamesIgnoreCase", "<COLOR=#FF0000>x</Color>", {Tinted("x", kRed)}},
        Case{"QuotedValue", "<color=\"#ff0000\">x</color>", {Tinted("x", kRed)}},
        Case{"UnclosedRunsToTheEnd",
             "<color=#ff0000>a<size=8>b",
             {Tinted("a", kRed), Tinted("b", kRed, 8)}},
        Case{"TouchingRunsMerge",
             "<color=#ff0000>a</color><color=#ff0000>b</color>",
             {Tinted("ab", kRed)}},
        Case{"EmptyTagPairVanishes", "a<size=30></size>b", {Plain("ab")}},
        Case{"UnknownTagIsText", "<b>bold</b>", {Plain("<b>bold</b>")}},
        Case{"BadHexIsText", "<color=#zz>x", {Plain("<color=#zz>x")}},
        Case{"ShortHexIsText", "<color=#ff000>x", {Plain("<color=#ff000>x")}},
        Case{"ColourWithoutHashIsText", "<color=ff0000>x", {Plain("<color=ff0000>x")}},
        Case{"EmptySizeIsText", "<size=>x</size>", {Plain("<size=>x</size>")}},
        Case{"NegativeSizeIsText", "<size=-5>x", {Plain("<size=-5>x")}},
        Case{"ZeroSizeIsText", "<size=0>x", {Plain("<size=0>x")}},
        Case{"HugeSizeIsText", "<size=100000>x", {Plain("<size=100000>x")}},
        Case{"ExponentSizeIsText", "<size=1e2>x", {Plain("<size=1e2>x")}},
        Case{"StrayCloseIsText", "a</color>b</size>", {Plain("a</color>b</size>")}},
        Case{"UnterminatedTagIsText", "a<color=#ff0000", {Plain("a<color=#ff0000")}},
        Case{"LoneBrackets", "1 < 2 > 0 <>", {Plain("1 < 2 > 0 <>")}},
        Case{"BracketBeforeTag", "<<color=#ff0000>x", {Plain("<"), Tinted("x", kRed)}},
        Case{"NewlinesStayInRuns",
             "a\n<color=#ff0000>b\nc</color>",
             {Plain("a\n"), Tinted("b\nc", kRed)}},
        Case{"Utf8PassesThrough",
             "\xC3\xA9<size=30>\xE2\x98\x85</size>",
             {Plain("\xC3\xA9"), Plain("\xE2\x98\x85", 30)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The tag's 80 hex is 128, so "b" gets 0.5 * 128 / 255, about 0.251, while untagged "a" keeps 0.5.
TEST(RichText, TagAlphaIsScaledByBaseAlpha) {
    auto runs = RichText::Parse("a<color=#ff000080>b</color>", {1, 1, 1, 0.5f}, kSize);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f * 128 / 255.f);
    EXPECT_FLOAT_EQ(runs[1].color.r, 1.f);
}

TEST(RichText, StripKeepsWhatIsShown) {
    // An empty <size=> opens nothing, so the </size> after it is a stray close and stays too.
    EXPECT_EQ(RichText::Strip("a<color=#ff0000>b</color><x><size=>c</size>"),
              "ab<x><size=>c</size>");
    EXPECT_EQ(RichText::Strip("<size=40>99</size>"), "99");
}

TEST(RichText, DeepNestingAndLongGarbageDoNotBreak) {
    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "<size=10>";
    deep += "x";
    // Only the run count and text are checked here, not the size the run ends up with.
    auto runs = RichText::Parse(deep, kBase, kSize);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "x");

    std::string garbage;
    // The pieces repeat as "<=#>/" and stop after "<=#", so the last bracket is never closed.
    for (int i = 0; i < 5000; ++i) garbage += (i % 3 == 0) ? "<" : (i % 3 == 1 ? "=#" : ">/");
    EXPECT_EQ(RichText::Strip(garbage), garbage);
}

}  // namespace
}  // namespace engine

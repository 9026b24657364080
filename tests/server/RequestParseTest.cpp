// The readers of what clients send: forms, numbers, addresses, the bearer header, UTF-8, and the
// challenge key.
#include <gtest/gtest.h>

#include <vector>

#include "core/AdChallenge.h"
#include "core/RequestParse.h"

namespace {

using namespace server;

TEST(RequestParse, Forms) {
    auto form = std::get<Form>(ParseForm("username=ann%40example.com&skins=0+1&&empty="));
    EXPECT_EQ(form.at("username"), "ann@example.com");
    EXPECT_EQ(form.at("skins"), "0 1");
    EXPECT_EQ(form.at("empty"), "");
    EXPECT_TRUE(std::get<Form>(ParseForm("")).empty());

    const char* refused[] = {"a=%", "a=%4", "a=%zz", "a=1&a=2", "a=%ff", "a=%0a", "%00=1"};
    for (const char* text : refused)
        EXPECT_TRUE(std::holds_alternative<Refusal>(ParseForm(text))) << text;
}

TEST(RequestParse, Int32) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"-50", -50},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"", {}},
        {"-", {}},
        {"+1", {}},
        {" 1", {}},
        {"1 ", {}},
        {"1.0", {}},
        {"1e3", {}},
        {"99999999999999999999", {}},
    };
    for (auto& [text, want] : cases) EXPECT_EQ(ParseInt32(text), want) << text;
}

TEST(RequestParse, EmailAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"a@b.c", true},    {"ann.lee@mail.example.com", true},
        {"a@b.", false},    {"a@.b", false},
        {"a@b", false},     {"@b.c", false},
        {"a@@b.c", false},  {"a@b@c.d", false},
        {"a b@c.d", false}, {"a@b.c ", false},
        {"a\t@b.c", false}, {"", false},
    };
    for (auto& [text, want] : cases) EXPECT_EQ(IsEmailAddress(text), want) << text;
}

TEST(RequestParse, BearerHeader) {
    std::string token(64, 'f');
    EXPECT_EQ(BearerToken("Bearer " + token), token);
    for (const std::string& bad : std::vector<std::string>{
             "", "Bearer ", "Bearer", token, "bearer " + token, "Bearer  " + token,
             "Bearer " + token + " ", "Bearer " + std::string(64, 'F'), "Basic " + token,
             "Bearer " + std::string(200, 'a')})
        EXPECT_FALSE(BearerToken(bad)) << bad;
}

TEST(RequestParse, Utf8) {
    EXPECT_TRUE(IsUtf8("plain"));
    EXPECT_TRUE(IsUtf8("caf\xc3\xa9 \xf0\x9f\x8e\xb3"));
    const char* bad[] = {"\xff",     "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                         "a\xe2\x82"};
    for (const char* text : bad) EXPECT_FALSE(IsUtf8(text)) << text;
    EXPECT_EQ(CountCodePoints("caf\xc3\xa9"), 4u);
}

TEST(RequestParse, MediaTypeIgnoresParameters) {
    EXPECT_EQ(MediaType("Application/JSON; charset=utf-8"), "application/json");
    EXPECT_EQ(MediaType(" application/x-www-form-urlencoded "),
              "application/x-www-form-urlencoded");
}

TEST(AdChallengeKey, WrapsInThirtyTwoBits) {
    AdChallenge defaults;
    EXPECT_EQ(defaults.KeyFor(5), 5 * 7 - 1931);
    EXPECT_EQ(defaults.KeyFor(-3), -3 * 7 - 1931);
    // 2^31 - 1 times 7 passes 32 bits: the key wraps instead of failing.
    EXPECT_EQ(defaults.KeyFor(INT32_MAX), static_cast<int32_t>(0x7ffffff9u - 1931u));
    EXPECT_EQ((AdChallenge{2, INT32_MIN}).KeyFor(INT32_MIN), INT32_MIN);
}

}  // namespace

/*
 * Checks how form fields are percent-encoded and how JSON replies are read leniently. Parsing
 * refuses malformed text outright, while a well-formed reply with missing or mistyped members
 * still reads, as 0 or empty text.
 */
#include <gtest/gtest.h>

#include "net/LenientJson.h"
#include "net/UrlForm.h"

using namespace engine;

TEST(UrlForm, EncodesSpaceAsPlusAndReservedBytesAsHex) {
    // A literal plus has to become %2B because a bare plus already stands for a space. Escaping
    // works on bytes, so the two UTF-8 bytes of the accented letter give two escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"Player.One_2-x*", "Player.One_2-x*"},
        {"a b", "a+b"},
        {"me+you@mail.com", "me%2Byou%40mail.com"},
        {"a&b=c/d?e%f#", "a%26b%3Dc%2Fd%3Fe%25f%23"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"-50", "-50"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(UrlForm::Encode(in), out) << in;
    EXPECT_EQ(UrlForm::Body({{"skins", "1 0"}, {"username", "a@b"}}), "skins=1+0&username=a%40b");
}

TEST(LenientJson, MissingNullAndWrongTypesReadAsZeroOrNoText) {
    nlohmann::json j;
    ASSERT_TRUE(LenientJson::Parse(
        R"({"n":5,"neg":-7,"f":12.9,"big":4294967296,"s":"x","nul":null,"b":true,"o":{}})", &j,
        nullptr));
    // 12.9 drops its fraction, and 4294967296 (2^32) doesn't fit an int32_t, so it reads as 0.
    const std::pair<const char*, int32_t> ints[] = {{"n", 5},   {"neg", -7}, {"f", 12},
                                                    {"big", 0}, {"s", 0},    {"nul", 0},
                                                    {"b", 0},   {"o", 0},    {"missing", 0}};
    for (auto [key, value] : ints) EXPECT_EQ(LenientJson::Int(j, key), value) << key;
    EXPECT_EQ(LenientJson::Text(j, "s"), "x");
    // The number 5 isn't turned into "5": only a JSON string yields text.
    for (const char* key : {"n", "nul", "o", "missing"}) EXPECT_EQ(LenientJson::Text(j, key), "");
    EXPECT_TRUE(LenientJson::Present(j, "o"));
    EXPECT_FALSE(LenientJson::Present(j, "nul"));
    // Members of something that is not an object are all missing.
    EXPECT_EQ(LenientJson::Int(LenientJson::Member(j, "n"), "x"), 0);
}

TEST(LenientJson, TextThatIsNotJsonIsRefusedWithAMessage) {
    // Trailing characters, a byte that isn't valid UTF-8 and a number too large for a double all
    // fail the whole parse.
    for (const char* text : {"", "{", "not json", "{\"a\":1}x", "\"\xff\"", "{\"level\":1e999}"}) {
        nlohmann::json j;
        std::string error;
        EXPECT_FALSE(LenientJson::Parse(text, &j, &error)) << text;
        EXPECT_EQ(error, "The server's reply could not be read");
    }
}

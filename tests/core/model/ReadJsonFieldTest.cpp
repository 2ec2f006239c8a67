/*
 * Checks how ReadJsonField turns one member of a JSON object into the caller's variable, for
 * integers, doubles, texts, booleans and whole json values. The tests parse an object, call the
 * reader, then look at both the returned bool and the variable. A missing key or a value of
 * another kind must answer false and leave the variable as it was, which is why variables are
 * preset before refused reads.
 */
#include <gtest/gtest.h>

#include "ReadJsonField.h"

namespace
{
web::json::object Sample()
{
    return web::json::value::parse(R"({"int": 12, "frac": 12.9, "neg": -3.7, "text": "12", "chinese": "你好",
        "yes": true, "one": 1, "nil": null, "big": 9007199254740993, "obj": {"a": 1}})").as_object();
}
}

TEST(ReadJsonFieldTest, Numbers)
{
    const auto object = Sample();
    int i = -1;
    EXPECT_TRUE(ReadJsonField(object, "int", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(ReadJsonField(object, "frac", i));
    // Fractions are cut toward zero, neither rounded nor floored: 12.9 gives 12, and -3.7 below
    // gives -3 rather than -4.
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(ReadJsonField(object, "neg", i));
    EXPECT_EQ(i, -3);
    // Preset to a number that no member holds, so the three refused reads below would show if they
    // wrote anything.
    i = 77;
    EXPECT_FALSE(ReadJsonField(object, "text", i));
    EXPECT_FALSE(ReadJsonField(object, "yes", i));
    EXPECT_FALSE(ReadJsonField(object, "missing", i));
    EXPECT_EQ(i, 77);

    double d = 0;
    EXPECT_TRUE(ReadJsonField(object, "frac", d));
    EXPECT_DOUBLE_EQ(d, 12.9);

    // 9007199254740993 is 2^53 + 1, which a double cannot hold: equality proves that the value did
    // not pass through one.
    wxLongLongNative big = 0;
    EXPECT_TRUE(ReadJsonField(object, "big", big));
    EXPECT_EQ(big.GetValue(), wxLL(9007199254740993));
    EXPECT_TRUE(ReadJsonField(object, "frac", big));
    EXPECT_EQ(big.GetValue(), 12);
}

TEST(ReadJsonFieldTest, TextsAndBooleans)
{
    const auto object = Sample();
    wxString text = "preset";
    EXPECT_TRUE(ReadJsonField(object, "chinese", text));
    EXPECT_EQ(text, wxString::FromUTF8("你好"));
    text = "preset";
    EXPECT_FALSE(ReadJsonField(object, "int", text));
    EXPECT_FALSE(ReadJsonField(object, "nil", text));
    EXPECT_EQ(text, "preset");

    std::wstring wide;
    EXPECT_TRUE(ReadJsonField(object, "chinese", wide));
    EXPECT_EQ(wide, L"\u4f60\u597d");

    bool flag = false;
    EXPECT_TRUE(ReadJsonField(object, "yes", flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_FALSE(ReadJsonField(object, "one", flag)) << "numbers are not booleans";
    EXPECT_FALSE(flag);
}

TEST(ReadJsonFieldTest, ValuesOfAnyKindAndCaseSensitiveKeys)
{
    const auto object = Sample();
    web::json::value value = web::json::value::string("untouched");
    // A json value takes null as a successful read, while a wxString refuses the same member.
    EXPECT_TRUE(ReadJsonField(object, "nil", value));
    EXPECT_TRUE(value.is_null());
    EXPECT_TRUE(ReadJsonField(object, "obj", value));
    EXPECT_TRUE(value.is_object());
    int i = 5;
    EXPECT_FALSE(ReadJsonField(object, "Int", i));
    EXPECT_EQ(i, 5);
}

TEST(ReadJsonFieldTest, NumbersBeyondTheIntegersRangeCountAsAnotherKind)
{
    struct Case
    {
        const char* number;
        bool asInt;
        bool asInt64;
    };
    // The range applies to the cut number: 2147483647.5 becomes the largest int and fits,
    // -2147483649.5 becomes one below the smallest and does not. 4294967297 is 2^32 + 1, which
    // plain narrowing to 32 bits would turn into 1.
    const Case cases[] = {
        {"2147483647.5", true, true},  {"-2147483648.0", true, true}, {"2147483648.0", false, true},
        {"-2147483649.5", false, true}, {"1e300", false, false},      {"-1e19", false, false},
        {"9.2e18", false, true},
        {"2147483647", true, true},    {"2147483648", false, true},   {"-2147483649", false, true},
        {"4294967297", false, true},   {"9007199254740993", false, true}, {"18446744073709551615", false, false},
    };
    for (const Case& c : cases)
    {
        const auto object = web::json::value::parse(std::string("{\"n\": ") + c.number + "}").as_object();
        int i = 5;
        wxLongLongNative wide = 5;
        EXPECT_EQ(ReadJsonField(object, "n", i), c.asInt) << c.number;
        EXPECT_EQ(ReadJsonField(object, "n", wide), c.asInt64) << c.number;
        // None of the numbers is 5, so an unchanged i means a refusal.
        EXPECT_EQ(i == 5, !c.asInt) << c.number;
        if (!c.asInt)
        {
            // ReadJsonInteger has no bool to answer with and raises the refusal as an exception.
            EXPECT_THROW(ReadJsonInteger(object.at("n")), web::json::json_exception) << c.number;
        }
    }
}

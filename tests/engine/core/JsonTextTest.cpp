// Bounded JSON: hostile text is refused with what and where, never a crash or a stall;
// values of any depth or size are shown in messages cut to a few dozen characters.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

namespace Engine
{
    namespace
    {
        // Puts depth copies of open before inner and as many of close after it, so Nested('[',
        // ']', 3) gives "[[[0]]]". No keys are written, so the result is valid JSON for arrays but
        // not for objects.
        std::string Nested(char open, char close, std::size_t depth, const std::string& inner = "0")
        {
            return std::string(depth, open) + inner + std::string(depth, close);
        }

        // Each step opens an object and an array, so a step counts as two levels and the innermost
        // empty object as one more: depth 31 makes 63 levels.
        std::string NestedChildren(std::size_t depth)
        {
            std::string text;
            for (std::size_t i = 0; i < depth; ++i)
                text += "{\"children\": [";
            text += "{}";
            for (std::size_t i = 0; i < depth; ++i)
                text += "]}";
            return text;
        }

        // One text that must be refused. Each entry of MessageParts has to occur somewhere in the
        // error message; their order is not checked.
        struct RefusedCase
        {
            const char* Name;
            std::string Text;
            std::vector<std::string> MessageParts;
        };

        TEST(JsonText, HostileTextIsRefusedSayingWhatAndWhere)
        {
            // The places in brackets are JSON pointers with indices counted from zero, so /a/2 is
            // the third element of the array under "a". In the unterminated value two elements are
            // complete, and the place named is that of the element that would come next.
            const RefusedCase cases[] = {
                {"arrays 100,000 deep", Nested('[', ']', 100000), {"nested deeper than 64 levels", "(at /0/0/0/"}},
                {"objects under children 30,000 deep", NestedChildren(30000),
                 {"nested deeper than 64 levels", "(at /children/0/children/0/"}},
                {"one level past the limit", Nested('[', ']', MaxJsonDepth + 1), {"nested deeper than 64 levels"}},
                {"a number beyond a double", "{\"a\": [1,\n 2, 1e400]}", {"number overflow parsing '1e400'", "line 2, column", "(at /a/2)"}},
                {"a negative one", "{\"speed\": -1e999}", {"number overflow", "(at /speed)"}},
                {"a syntax error", "{\"a\": 1,\n}", {"parse error at line 2, column 1"}},
                {"an unterminated value", "{\"a\": [1, 2", {"unexpected end of input", "(at /a/2)"}},
                {"text after the value", "{} x", {"parse error"}},
                {"nothing at all", "", {"unexpected end of input"}},
            };
            for (const RefusedCase& c : cases)
            {
                const JsonParseResult result = ParseJson(c.Text);
                EXPECT_FALSE(result.Ok()) << c.Name;
                // A refused text must leave null and not the part that was read before the error.
                EXPECT_TRUE(result.Value.is_null()) << c.Name;
                for (const std::string& part : c.MessageParts)
                    EXPECT_NE(result.Error.find(part), std::string::npos) << c.Name << ": " << result.Error;
                // The path to the innermost of 100,000 arrays would alone take 200,000 characters,
                // so the message has to stay bounded however deep the text goes.
                EXPECT_LT(result.Error.size(), 500u) << c.Name;
            }
        }

        TEST(JsonText, ValuesUpToTheLimitReadAsTheLibraryReadsThem)
        {
            // These lie at or just inside the limits: exactly MaxJsonDepth arrays, the largest
            // unsigned and the smallest signed 64-bit integers, and a number just below the
            // largest double. Comparing with the library's own parser shows that the depth check
            // changes no value.
            const std::string texts[] = {
                Nested('[', ']', MaxJsonDepth),
                NestedChildren(MaxJsonDepth / 2 - 1),
                R"({"name": "Enemy", "position": [0, 9.23, -1e-5], "big": 18446744073709551615, "neg": -9223372036854775808,
                    "s": "\u00fc\n", "n": null, "t": true, "o": {}, "a": []})",
                "1e308",
            };
            for (const std::string& text : texts)
            {
                const JsonParseResult result = ParseJson(text);
                ASSERT_TRUE(result.Ok()) << result.Error;
                EXPECT_EQ(result.Value, nlohmann::json::parse(text));
            }
            // Five levels pass under the default limit, so only the explicit limit of 4 can refuse
            // this text.
            EXPECT_FALSE(ParseJson(Nested('[', ']', 5), 4).Ok()) << "the limit is a parameter";
        }

        TEST(JsonText, DescriptionsAreShortWhateverTheValue)
        {
            // Each round wraps the previous value in a one-element array. Moving it in matters,
            // since copying the whole nest every round would make the work grow with the square of
            // the depth.
            nlohmann::json deep = 1;
            for (int i = 0; i < 100000; ++i)
                deep = nlohmann::json::array({std::move(deep)});
            // About 20 MB in 10,000 entries. The number at the end keeps the long keys distinct,
            // otherwise they would all fall on one entry.
            nlohmann::json wide = nlohmann::json::object();
            for (int i = 0; i < 10000; ++i)
                wide[std::string(1000, 'k') + std::to_string(i)] = std::string(1000, 'v');

            const std::string deepText = DescribeJson(deep);
            // The dots count towards the default limit of 40, so 37 characters of the value are
            // left before them.
            EXPECT_EQ(deepText.size(), 40u);
            EXPECT_TRUE(deepText.starts_with("[[[[")) << deepText;
            EXPECT_TRUE(deepText.ends_with("...")) << deepText;
            EXPECT_LE(DescribeJson(wide).size(), 40u);
            EXPECT_LE(DescribeJson(std::string(1 << 20, 'x')).size(), 40u);
            EXPECT_LE(DescribeJson(deep, 200).size(), 200u);

            EXPECT_EQ(DescribeJson("fast"), "\"fast\"");
            EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"([1, 2.5, null])")), "[1, 2.5, null]");
            EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"({"a": true})")), "{\"a\": true}");
            // The byte 0xff can never occur in UTF-8. It becomes U+FFFD, whose three bytes are EF
            // BF BD, and the text around it stays.
            EXPECT_EQ(DescribeJson(std::string("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\"") << "invalid UTF-8 is replaced";
            // Ten characters in all: seven from the text and three dots. A text that already fits
            // is returned without dots.
            EXPECT_EQ(ShortText(std::string(100, 'k'), 10), "kkkkkkk...");
            EXPECT_EQ(ShortText("key"), "key");
        }
    }
}

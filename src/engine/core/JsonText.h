// JSON read from files with bounds: nesting depth is limited while parsing (so nothing
// later recurses without end), numbers beyond a double are an error, and values shown in
// messages are cut before they are rendered, whatever their size or depth.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine
{
    // Deepest nesting of arrays and objects accepted in any JSON file the game reads.
    inline constexpr int MaxJsonDepth = 64;

    struct JsonParseResult
    {
        nlohmann::json Value;
        // Empty on success; otherwise what and where, e.g. "line 3, column 9: number overflow
        // parsing '1e400' (at /children/0/position/1)"; the JSON path is given where one is known.
        std::string Error;

        [[nodiscard]] bool Ok() const { return Error.empty(); }
    };

    // The whole text must be one JSON value; nothing throws.
    [[nodiscard]] JsonParseResult ParseJson(std::string_view text, int maxDepth = MaxJsonDepth);

    // A short rendering of a value for messages: strings quoted, at most `maxLength`
    // characters (longer renderings end in "..."). Only the shown part is visited.
    [[nodiscard]] std::string DescribeJson(const nlohmann::json& value, std::size_t maxLength = 40);

    // A key or other authored text as it goes into a message: at most `maxLength` bytes.
    [[nodiscard]] std::string ShortText(std::string_view text, std::size_t maxLength = 40);
}

// Designer-typed number lists: white-space separated floats written with a decimal comma
// ("1,5") and "." as a digit-group separator ("1.000,25").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::Upgradables::Data
{
    // One number: optional sign, digits (a "." between digits only groups them), an optional
    // "," and fraction, an optional exponent (e/E, optional sign, digits). Nullopt otherwise.
    [[nodiscard]] std::optional<float> ParseDecimalComma(std::string_view token);

    // Splits at every white-space character, keeping empty pieces (which do not parse), and
    // parses each piece. Nullopt at the first piece that does not parse; `badToken` then
    // holds it.
    [[nodiscard]] std::optional<std::vector<float>> ParseDecimalCommaList(std::string_view text, std::string& badToken);
}

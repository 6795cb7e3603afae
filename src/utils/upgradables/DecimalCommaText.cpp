// Number parsing in the authoring format (decimal comma, dot groups).
#include "utils/upgradables/DecimalCommaText.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace Modules::Upgradables::Data
{
    namespace
    {
        // Turns text with decimal commas into floats by rewriting each token into a form strtof
        // reads. The list parser cuts its text at white space and hands each piece to the
        // single-number parser, whose first refusal ends the whole list. Within a token one index
        // only moves forward, through sign, whole digits, fraction and exponent.
        bool IsDigit(char c) { return c >= '0' && c <= '9'; }
        bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    }

    std::optional<float> ParseDecimalComma(std::string_view token)
    {
        // Rewritten into the C locale's form ("-1000.25e3") and read with strtof.
        std::string plain;
        std::size_t i = 0;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            plain += token[i++];
        int digits = 0;
        // A dot is dropped only between two digits, and group length is not checked: "1.000" gives
        // 1000 and "1.5" gives 15.
        for (; i < token.size(); ++i)
        {
            if (IsDigit(token[i]))
            {
                plain += token[i];
                ++digits;
            }
            else if (token[i] == '.' && digits > 0 && i + 1 < token.size() && IsDigit(token[i + 1]))
                continue;
            else
                break;
        }
        if (i < token.size() && token[i] == ',')
        {
            plain += '.';
            for (++i; i < token.size() && IsDigit(token[i]); ++i, ++digits)
                plain += token[i];
        }
        // Digits on both sides of the comma count, so ",5" and "5," pass while a lone sign or
        // comma does not.
        if (digits == 0)
            return std::nullopt;
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E'))
        {
            plain += 'e';
            ++i;
            if (i < token.size() && (token[i] == '+' || token[i] == '-'))
                plain += token[i++];
            int exponentDigits = 0;
            for (; i < token.size() && IsDigit(token[i]); ++i, ++exponentDigits)
                plain += token[i];
            if (exponentDigits == 0)
                return std::nullopt;
        }
        // Leftover characters reject the token, as in "1,5x".
        if (i != token.size())
            return std::nullopt;
        return std::strtof(plain.c_str(), nullptr);
    }

    std::optional<std::vector<float>> ParseDecimalCommaList(std::string_view text, std::string& badToken)
    {
        std::vector<float> numbers;
        std::size_t start = 0;
        // Runs one step past the last character so that the final piece is closed too; an empty
        // text thus yields one empty piece and fails.
        for (std::size_t i = 0; i <= text.size(); ++i)
        {
            if (i < text.size() && !IsSpace(text[i]))
                continue;
            const std::string_view piece = text.substr(start, i - start);
            const std::optional<float> number = ParseDecimalComma(piece);
            if (!number)
            {
                badToken = std::string(piece);
                return std::nullopt;
            }
            numbers.push_back(*number);
            start = i + 1;
        }
        return numbers;
    }
}

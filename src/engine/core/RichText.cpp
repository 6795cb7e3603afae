// Rich-text tag translation: a small scanner over <color=...>, </color>, <b> and </b>.
#include "engine/core/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace Engine::RichText
{
    namespace
    {
        struct NamedColour
        {
            std::string_view Name;
            std::string_view Sgr; // select-graphic-rendition parameters
        };

        // The colour names rich text commonly uses, mapped to the nearest terminal colour.
        constexpr std::array<NamedColour, 24> NamedColours{{
            {"black", "30"}, {"red", "91"}, {"maroon", "31"}, {"green", "32"}, {"lime", "92"},
            {"olive", "33"}, {"yellow", "93"}, {"orange", "38;5;208"}, {"brown", "38;5;130"},
            {"blue", "94"}, {"darkblue", "34"}, {"navy", "34"}, {"lightblue", "38;5;153"},
            {"cyan", "96"}, {"aqua", "96"}, {"teal", "36"}, {"magenta", "95"}, {"fuchsia", "95"},
            {"purple", "35"}, {"white", "97"}, {"silver", "37"}, {"grey", "90"}, {"gray", "90"},
            {"lightgrey", "37"},
        }};

        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which bytes above 127 become where char is signed.
        std::string Lower(std::string_view text)
        {
            std::string out(text);
            std::transform(out.begin(), out.end(), out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return out;
        }

        // Returns 0 to 15, or -1 for a character that is no hex digit; HexSgr relies on the -1 to
        // reject the whole colour.
        int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        }

        // Level 0..5 of the 256-colour cube whose value (0,95,135,175,215,255) is nearest.
        int CubeLevel(int v)
        {
            // The limits are the midpoints between neighbouring levels: 48 is the first integer
            // nearer to 95 than to 0, and 115 lies halfway between 95 and 135. From there the
            // levels are 40 apart, so the division finds the nearest: 154 gives 2, 155 gives 3,
            // 255 gives 5.
            if (v < 48)
                return 0;
            if (v < 115)
                return 1;
            return std::min(5, (v - 35) / 40);
        }

        // "#rgb", "#rrggbb" or "#rrggbbaa" (alpha ignored) as a 256-colour escape; "" if malformed.
        std::string HexSgr(std::string_view hex)
        {
            std::vector<int> digits;
            // Skips the '#', so the view must not be empty; ColourSgr checks that before calling.
            // A lone "#" leaves no digits and ends in the malformed case below.
            for (char c : hex.substr(1))
            {
                const int d = HexDigit(c);
                if (d < 0)
                    return {};
                digits.push_back(d);
            }
            int r, g, b;
            // A fourth digit is accepted as short-form alpha and ignored. Multiplying by 17
            // repeats the digit, as the short form means: 8 becomes 136, which is 0x88, and f
            // becomes 255.
            if (digits.size() == 3 || digits.size() == 4)
            {
                r = digits[0] * 17;
                g = digits[1] * 17;
                b = digits[2] * 17;
            }
            else if (digits.size() == 6 || digits.size() == 8)
            {
                r = digits[0] * 16 + digits[1];
                g = digits[2] * 16 + digits[3];
                b = digits[4] * 16 + digits[5];
            }
            else
                return {};
            // The colour cube starts at palette entry 16, with red the slowest-changing axis.
            // "#ff8000" has the levels 5, 2 and 0, so the index is 16 + 180 + 12 + 0 = 208, the
            // same entry the table gives for orange.
            const int index = 16 + 36 * CubeLevel(r) + 6 * CubeLevel(g) + CubeLevel(b);
            return "38;5;" + std::to_string(index);
        }

        // Turns the value of a color tag into escape parameters, or an empty string when it is
        // neither a known name nor valid hex. Names are lowered first because the table is lower
        // case.
        std::string ColourSgr(std::string_view value)
        {
            // Strips one pair of matching quotes. The size check keeps a lone quote from matching
            // itself as both ends, which would make size() - 2 wrap around.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (!value.empty() && value.front() == '#')
                return HexSgr(value);
            const std::string name = Lower(value);
            for (const NamedColour& c : NamedColours)
                if (c.Name == name)
                    return std::string(c.Sgr);
            return {};
        }

        std::string Escape(std::string_view sgr) { return "\x1b[" + std::string(sgr) + "m"; }

        // Holds the output and the open tags while Render feeds it text and tags in message order.
        // Open tags are tracked even when ansi is false, so both modes agree on which tags are
        // consumed and which stay as text.
        class Renderer
        {
        public:
            explicit Renderer(bool ansi) : _ansi(ansi) {}

            // Handles the tag at the start of `tag` (which begins with '<' and ends with '>');
            // false when it is not one of ours.
            bool Tag(std::string_view tag)
            {
                const std::string lower = Lower(tag);
                if (lower == "<b>")
                {
                    // Bold has no levels in the terminal, so nested tags are only counted: the
                    // outermost opening turns it on and the matching last closing turns it off.
                    if (_bold++ == 0)
                        Emit("1");
                    return true;
                }
                if (lower == "</b>")
                {
                    // A closing tag with nothing open is refused, so Render leaves it visible as
                    // plain text.
                    if (_bold == 0)
                        return false;
                    if (--_bold == 0)
                        Emit("22");
                    return true;
                }
                if (lower == "</color>")
                {
                    if (_colours.empty())
                        return false;
                    _colours.pop_back();
                    // Goes back to the enclosing colour, since the terminal keeps no stack of its
                    // own. In red text holding a blue part, the inner closing tag emits "91"
                    // again; with no outer colour, or an unrecognised one, "39" selects the
                    // default foreground.
                    Emit(_colours.empty() || _colours.back().empty() ? "39" : _colours.back());
                    return true;
                }
                if (lower.starts_with("<color="))
                {
                    // Cuts off the 7 characters of "<color=" and the final '>': in "<color=red>",
                    // 11 long, that leaves 3. An unrecognised colour is pushed too, as an empty
                    // string, so that its closing tag pops its own entry and not the enclosing
                    // colour.
                    _colours.push_back(ColourSgr(tag.substr(7, tag.size() - 8)));
                    Emit(_colours.back().empty() ? "39" : _colours.back());
                    return true;
                }
                return false;
            }

            void Text(std::string_view text) { _out.append(text); }

            // Appends a reset only if an escape was written, so tags left open do not colour later
            // terminal output and plain messages gain no bytes. It moves the text out, so it is
            // the last call on a renderer.
            std::string Finish()
            {
                if (_emitted)
                    _out += Escape("0");
                return std::move(_out);
            }

        private:
            void Emit(std::string_view sgr)
            {
                if (!_ansi)
                    return;
                _out += Escape(sgr);
                _emitted = true;
            }

            bool _ansi;
            std::string _out;
            // Escape parameters of the open color tags, innermost last; an empty entry stands for
            // an unrecognised colour.
            std::vector<std::string> _colours;
            int _bold = 0;
            bool _emitted = false;
        };
    }

    std::string Render(const std::string& message, bool ansi)
    {
        Renderer renderer(ansi);
        std::string_view rest = message;
        while (!rest.empty())
        {
            const size_t open = rest.find('<');
            if (open == std::string_view::npos)
            {
                renderer.Text(rest);
                break;
            }
            renderer.Text(rest.substr(0, open));
            rest = rest.substr(open);
            const size_t close = rest.find('>');
            // Without a '>' in the remainder no later tag can be complete either, so all of it is
            // text.
            if (close == std::string_view::npos)
            {
                renderer.Text(rest);
                break;
            }
            const std::string_view tag = rest.substr(0, close + 1);
            if (!renderer.Tag(tag))
            {
                // Not a tag of ours: keep the '<' and scan on after it, so that "a < b <b>x"
                // still finds the bold tag.
                renderer.Text(rest.substr(0, 1));
                // Each pass drops at least one character, so the loop ends. In "a < b <b>x" the
                // first candidate is "< b <b>"; once it is refused, the scan resumes at " b <b>x"
                // and finds the real tag.
                rest = rest.substr(1);
                continue;
            }
            rest = rest.substr(close + 1);
        }
        return renderer.Finish();
    }
}

// Bounded JSON parsing (a DOM built from SAX events with a depth count and a path for
// messages) and bounded rendering of values.
#include "engine/core/JsonText.h"

#include <vector>

namespace Engine
{
    namespace
    {
        using nlohmann::json;

        // Longest object key shown in a message path; longer keys end in "...".
        constexpr std::size_t MaxSegment = 32;
        constexpr std::size_t MaxMessage = 200;

        // Limits a string to maxLength bytes with the dots counted in: at 40, a 50-byte text
        // becomes its first 37 bytes plus "...". The test for more than 3 keeps the unsigned
        // subtraction from wrapping.
        std::string Cut(std::string text, std::size_t maxLength)
        {
            if (text.size() > maxLength)
                text = text.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "...";
            return text;
        }

        // Builds the value like the library's own DOM parser, refusing nesting beyond the
        // limit and keeping the path to the value being read.
        class BoundedBuilder
        {
        public:
            // The root is held by reference and filled in place, so it must outlive the builder.
            BoundedBuilder(json& root, int maxDepth) : _root(root), _maxDepth(maxDepth) {}

            // A handler's return value tells the parser whether to go on. Scalars are accepted at
            // any depth; Open and parse_error are the handlers that stop the parse.
            bool null() { return Add(nullptr); }
            bool boolean(bool value) { return Add(value); }
            bool number_integer(json::number_integer_t value) { return Add(value); }
            bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
            bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
            bool string(json::string_t& value) { return Add(std::move(value)); }
            bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }

            bool start_object(std::size_t) { return Open(json::object()); }
            bool key(json::string_t& key)
            {
                // Copied, not moved, because the key is needed again to look up the member below.
                _frames.back().Key = key;
                _frames.back().KeyPending = true;
                // Creates the member as null before its value arrives, and the next Place fills it
                // through this pointer. A repeated key finds the existing member, so the last
                // value wins: {"a":1,"a":2} gives 2.
                _element = &(*_frames.back().Value)[key];
                return true;
            }
            bool end_object() { return Close(); }
            bool start_array(std::size_t) { return Open(json::array()); }
            bool end_array() { return Close(); }

            bool parse_error(std::size_t position, const std::string&, const json::exception& error)
            {
                std::string what = error.what();
                // The library's message starts with its own tag, "[json.exception.parse_error.101] ".
                if (const std::size_t tag = what.find("] "); tag != std::string::npos)
                    what = what.substr(tag + 2);
                // Parse errors carry their line and column; others (a number beyond a double) do not.
                if (what.find(" at line ") == std::string::npos)
                    what = Position(position) + ": " + what;
                // The path is added after the cut, so a long library message cannot push it out.
                _error = Cut(std::move(what), MaxMessage) + At();
                return false;
            }

            // Position counts lines in this view, so the caller's text must stay alive for the
            // whole parse.
            void SetText(std::string_view text) { _text = text; }
            [[nodiscard]] std::string Error() const { return _error; }

        private:
            struct Frame
            {
                // Points into the tree being built. It stays valid because only the innermost open
                // container grows: a parent array gets its next element after the child's frame
                // has been popped.
                json* Value;
                std::string Key;  // objects: the member being read
                // True from reading a key until its value is placed, which lets At name a member
                // whose value failed.
                bool KeyPending = false;
            };

            // Stores a finished scalar or a new empty container where the parser stands (root, end
            // of the open array, or the member chosen by key) and returns its address for Open to
            // keep.
            json* Place(json&& value)
            {
                if (_frames.empty())
                {
                    _root = std::move(value);
                    return &_root;
                }
                Frame& top = _frames.back();
                if (top.Value->is_array())
                {
                    top.Value->emplace_back(std::move(value));
                    return &top.Value->back();
                }
                // The member now has its value, so a later error in this object must not be
                // reported under its key.
                top.KeyPending = false;
                *_element = std::move(value);
                return _element;
            }
            bool Add(json value)
            {
                Place(std::move(value));
                return true;
            }

            bool Open(json container)
            {
                // The frames are the containers already open. With a limit of 1, [1] passes, but
                // the inner bracket of [[1]] finds one frame and is refused. Testing before Place
                // leaves the key pending and the array size unchanged, so At names the refused
                // container.
                if (static_cast<int>(_frames.size()) >= _maxDepth)
                {
                    _error = "nested deeper than " + std::to_string(_maxDepth) + " levels" + At();
                    return false;
                }
                json* added = Place(std::move(container));
                // Pushed after Place, which needs the parent to be the last frame.
                _frames.push_back({added, {}, false});
                return true;
            }

            bool Close()
            {
                _frames.pop_back();
                return true;
            }

            // " (at /children/0/name)" for the value being read, "" at the top.
            [[nodiscard]] std::string At() const
            {
                // For [1,{"a": followed by an error, the array holds two elements and gives "/1",
                // the object has its key pending and gives "/a", so the path is "/1/a". Outer
                // objects contribute their key although it is no longer pending, since their open
                // child sits under it.
                std::string path;
                for (std::size_t i = 0; i < _frames.size(); ++i)
                {
                    const Frame& f = _frames[i];
                    const bool last = i + 1 == _frames.size();
                    if (f.Value->is_array())
                    {
                        const std::size_t size = f.Value->size();
                        // Inner frames lead through their last element; the innermost names the next one.
                        path += "/" + std::to_string(last ? size : size - 1);
                    }
                    else if (!last || f.KeyPending)
                        path += "/" + ShortText(f.Key, MaxSegment);
                }
                return path.empty() ? std::string() : " (at " + path + ")";
            }

            [[nodiscard]] std::string Position(std::size_t offset) const
            {
                std::size_t line = 1;
                std::size_t column = 1;
                for (std::size_t i = 0; i < offset && i < _text.size(); ++i)
                {
                    if (_text[i] == '\n')
                    {
                        ++line;
                        column = 1;
                    }
                    else
                        ++column;
                }
                return "line " + std::to_string(line) + ", column " + std::to_string(column);
            }

            json& _root;
            int _maxDepth;
            std::vector<Frame> _frames;
            json* _element = nullptr;
            std::string _error;
            std::string_view _text;
        };

        // Appends a rendering until the output reaches the budget. The size is tested between
        // pieces, so the result can overshoot and the caller cuts it. Each container writes its
        // bracket before descending, so the recursion is no deeper than the budget, whatever the
        // value's depth.
        void Render(const json& value, std::string& out, std::size_t budget)
        {
            if (out.size() >= budget)
                return;
            switch (value.type())
            {
            case json::value_t::object:
            {
                out += '{';
                bool first = true;
                for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it)
                {
                    if (!first)
                        out += ", ";
                    first = false;
                    // Wrapping the key in a json value gives it quotes and escapes. ShortText may
                    // cut inside a UTF-8 sequence, which dump would throw on by default; the
                    // replace handler writes U+FFFD instead.
                    out += json(ShortText(it.key(), budget)).dump(-1, ' ', false, json::error_handler_t::replace);
                    out += ": ";
                    Render(it.value(), out, budget);
                }
                out += '}';
                break;
            }
            case json::value_t::array:
            {
                out += '[';
                bool first = true;
                for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it)
                {
                    if (!first)
                        out += ", ";
                    first = false;
                    Render(*it, out, budget);
                }
                out += ']';
                break;
            }
            case json::value_t::string:
                // Shortened before escaping, so a huge string costs no more than the budget.
                out += json(ShortText(value.get_ref<const std::string&>(), budget)).dump(-1, ' ', false, json::error_handler_t::replace);
                break;
            case json::value_t::binary:
                out += "<binary>";
                break;
            default:
                out += value.dump();
                break;
            }
        }
    }

    JsonParseResult ParseJson(std::string_view text, int maxDepth)
    {
        JsonParseResult result;
        BoundedBuilder builder(result.Value, maxDepth);
        builder.SetText(text);
        bool ok = false;
        try
        {
            // False covers both malformed text and a handler that refused to go on; in either case
            // the builder holds the message.
            ok = json::sax_parse(text.begin(), text.end(), &builder);
        }
        catch (const std::exception& e)
        {
            // Only allocation failures are left to reach here.
            result.Error = Cut(e.what(), MaxMessage);
            result.Value = nullptr;
            return result;
        }
        if (!ok)
        {
            // Ok() tests for an empty Error, so a failed parse must leave some text here.
            result.Error = builder.Error();
            if (result.Error.empty())
                result.Error = "not valid JSON";
            // Drops the partly built tree, so a failed result holds null.
            result.Value = nullptr;
        }
        return result;
    }

    std::string DescribeJson(const json& value, std::size_t maxLength)
    {
        std::string text;
        // One more than the limit, so a rendering stopped by the budget is longer than maxLength
        // and Cut marks it with dots, while one of exactly maxLength bytes stays whole.
        Render(value, text, maxLength + 1);
        return Cut(std::move(text), maxLength);
    }

    std::string ShortText(std::string_view text, std::size_t maxLength)
    {
        // Takes the prefix from the view before copying, so a long text is not duplicated just to
        // be cut.
        if (text.size() <= maxLength)
            return std::string(text);
        return std::string(text.substr(0, maxLength > 3 ? maxLength - 3 : 0)) + "...";
    }
}

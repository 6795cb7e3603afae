// Text rendered to textures through SDL2_ttf: one white-on-transparent texture per
// distinct string, size, weight, wrap width and line alignment, dropped when unused.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

struct _TTF_Font;

namespace Render
{
    struct TextTexture
    {
        GLuint Texture = 0;
        glm::ivec2 Size{0};  // texels
        unsigned LastUsedFrame = 0;
    };

    enum class LineAlign
    {
        Left,
        Center,
        Right
    };

    class TextCache
    {
    public:
        static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        explicit TextCache(std::string fontPath = DefaultFontPath);
        ~TextCache();
        TextCache(const TextCache&) = delete;
        TextCache& operator=(const TextCache&) = delete;

        // Drops every font and texture; a font that cannot be opened is logged once.
        void SetFontPath(std::string fontPath);

        // The texture of the text (rich-text tags removed), lines broken at '\n' and, when
        // the text is wider than wrapWidth texels, between words to fit (0: only at '\n').
        // nullptr for empty text or without a font.
        const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, LineAlign align);

        // Ends a frame: textures not used for a while are freed.
        void EndFrame();

    private:
        _TTF_Font* Font(int pixelSize, bool bold);
        void Clear();

        std::string _fontPath;
        bool _fontFailed = false;
        bool _ttfStarted = false;
        std::map<std::pair<int, bool>, _TTF_Font*> _fonts;
        std::unordered_map<std::string, TextTexture> _textures;
        unsigned _frame = 0;
    };
}

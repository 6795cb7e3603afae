// SDL2_ttf rasterisation and texture upload of UI text.
#include "render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RichText.h"

namespace Render
{
    namespace
    {
        // Turns UI strings into GL textures and keeps them for reuse across frames. Get strips the
        // markup, builds a key from the text and its layout settings, and returns the stored
        // texture or rasterises a new one with a font from Font. Both lookups stamp the entry with
        // the current frame number, which EndFrame advances and uses to drop entries idle for more
        // than this many frames. A returned pointer stays valid until EndFrame or Clear removes
        // its entry, so draw with it before either runs. A GL context must be current for Get,
        // EndFrame, SetFontPath and destruction.
        constexpr unsigned FramesKeptUnused = 120;

        // Lines break at the asked width only where the text does not fit, and never
        // inside a word: the width grows to the widest word (0 means no wrapping).
        int WrapWidthFor(TTF_Font* font, const std::string& text, int wanted)
        {
            // The whole text is measured as one line first; if that fits, 0 leaves only the line
            // breaks already in it.
            int width = 0, height = 0;
            if (wanted <= 0 || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0 || width <= wanted)
                return 0;
            int widest = 0;
            std::size_t start = 0;
            while (start < text.size())
            {
                // Without a further separator find_first_of gives npos, which min turns into the
                // text's end; start then passes the end and the loop stops.
                const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
                if (end > start && TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &width, &height) == 0)
                    widest = std::max(widest, width);
                start = end + 1;
            }
            // For a wanted width of 100, a widest word of 120 gives 121, while one of 60 keeps
            // 100.
            return std::max(wanted, widest + 1);
        }
    }

    TextCache::TextCache(std::string fontPath) : _fontPath(std::move(fontPath))
    {
        // A failed start is logged, not thrown: Font then yields nullptr and Get draws nothing.
        if (TTF_Init() == 0)
            _ttfStarted = true;
        else
            Engine::Log::Error(std::string("Render: SDL_ttf does not start: ") + TTF_GetError());
    }

    TextCache::~TextCache()
    {
        // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
        Clear();
        if (_ttfStarted)
            TTF_Quit();
    }

    void TextCache::SetFontPath(std::string fontPath)
    {
        Clear();
        _fontPath = std::move(fontPath);
        // Lets Font try again after an earlier path failed.
        _fontFailed = false;
    }

    void TextCache::Clear()
    {
        for (auto& [key, font] : _fonts)
            if (font)
                TTF_CloseFont(font);
        _fonts.clear();
        for (auto& [key, texture] : _textures)
            glDeleteTextures(1, &texture.Texture);
        _textures.clear();
    }

    // Opens a font on first use and keeps it in _fonts, which owns it. A nullptr is stored too,
    // and one failed open stops further attempts at other sizes until SetFontPath.
    _TTF_Font* TextCache::Font(int pixelSize, bool bold)
    {
        const auto key = std::make_pair(pixelSize, bold);
        if (auto it = _fonts.find(key); it != _fonts.end())
            return it->second;
        TTF_Font* font = _ttfStarted && !_fontFailed ? TTF_OpenFont(_fontPath.c_str(), pixelSize) : nullptr;
        if (!font && _ttfStarted && !_fontFailed)
        {
            _fontFailed = true;
            Engine::Log::Error("Render: font '" + _fontPath + "' cannot be opened (" + TTF_GetError() +
                               "); text is not drawn");
        }
        if (font && bold)
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        _fonts.emplace(key, font);
        return font;
    }

    const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, LineAlign align)
    {
        const std::string plain = Engine::RichText::Render(text, false);
        if (plain.empty() || pixelSize <= 0)
            return nullptr;
        // The last '\x1f' ends the text, since only digits, a minus sign and the weight letter can
        // follow it; size 24, regular, wrap 200, centred gives "24r2001".
        const std::string key = plain + '\x1f' + std::to_string(pixelSize) + (bold ? 'b' : 'r') +
                                std::to_string(wrapWidth) + static_cast<char>('0' + static_cast<int>(align));
        if (auto it = _textures.find(key); it != _textures.end())
        {
            it->second.LastUsedFrame = _frame;
            return &it->second;
        }
        TTF_Font* font = Font(pixelSize, bold);
        if (!font)
            return nullptr;
        // Alignment is state of the font, which texts with other alignments share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(font, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        // White glyphs let one texture serve any colour, as UiPass passes the tint with its
        // vertices.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, plain.c_str(), SDL_Color{255, 255, 255, 255},
                                                               static_cast<Uint32>(WrapWidthFor(font, plain, wrapWidth)));
        if (!rendered)
        {
            Engine::Log::Warning("Render: text '" + plain + "' cannot be rendered: " + TTF_GetError());
            return nullptr;
        }
        // RGBA bytes in memory order, as GL_RGBA/GL_UNSIGNED_BYTE reads them.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba)
            return nullptr;
        TextTexture texture;
        texture.Size = {rgba->w, rgba->h};
        texture.LastUsedFrame = _frame;
        glGenTextures(1, &texture.Texture);
        glBindTexture(GL_TEXTURE_2D, texture.Texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The row length counts texels, not bytes: a pitch of 416 bytes is 104 texels, even if the
        // image is only 101 wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        // Back to the default, or later uploads elsewhere would read their rows with this stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // There is only mip level 0, and the default minifying filter would need a full mip chain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(rgba);
        // Elements of an unordered_map stay in place when it rehashes, so the pointer survives
        // later insertions.
        return &_textures.emplace(key, texture).first->second;
    }

    void TextCache::EndFrame()
    {
        ++_frame;
        for (auto it = _textures.begin(); it != _textures.end();)
        {
            // A text last used in frame 10 goes when _frame reaches 131, as 121 exceeds 120; the
            // unsigned difference also holds when the counter wraps.
            if (_frame - it->second.LastUsedFrame > FramesKeptUnused)
            {
                glDeleteTextures(1, &it->second.Texture);
                it = _textures.erase(it);
            }
            else
                ++it;
        }
    }
}

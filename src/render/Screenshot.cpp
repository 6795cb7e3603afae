// Framebuffer read-back and PNG encoding through stb_image_write.
#include "render/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace Render
{
    // Copies the framebuffer into memory and encodes it as a four-channel PNG. ReadPixels returns
    // tightly packed rows with the top one first, which is the layout WritePng expects, so its
    // result can be passed straight on with the same size. The size must not be negative; a zero
    // size gives an empty vector, which WritePng turns down.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size)
    {
        const auto row = static_cast<std::size_t>(size.x) * 4;
        std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
        // Leaves rows unpadded, as the buffer assumes: at width 3 a row has 12 bytes, which an
        // alignment of 8 would stretch to 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        // GL rows start at the bottom; images start at the top.
        std::vector<std::uint8_t> topDown(bottomUp.size());
        // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row
        // 0.
        for (int y = 0; y < size.y; ++y)
            std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                        bottomUp.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
        return topDown;
    }

    bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size)
    {
        // The signs are tested first, because a negative width cast to size_t would become huge. A
        // 100 by 50 image needs at least 20000 bytes.
        if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x) * size.y * 4)
        {
            Engine::Log::Error("Render: screenshot '" + path + "' has no pixels to write");
            return false;
        }
        if (stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0)
        {
            Engine::Log::Error("Render: screenshot '" + path + "' cannot be written");
            return false;
        }
        return true;
    }
}

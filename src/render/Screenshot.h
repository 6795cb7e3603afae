// Reads the frame being drawn (before the swap) and writes it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Render
{
    // RGBA pixels of the current read framebuffer, top row first.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
    // Logs and returns false when the file cannot be written.
    bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size);
}

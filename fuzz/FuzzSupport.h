// What the fuzz targets share: a scratch folder for the files they feed to the real readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Fuzz
{
    // A fresh folder for this process (under /dev/shm when there is one), removed at exit.
    [[nodiscard]] const std::filesystem::path& ScratchFolder();

    // Writes the bytes to `path`, replacing what was there.
    void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
}

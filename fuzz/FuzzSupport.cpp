// Scratch folder and file writing for the fuzz targets.
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Fuzz
{
    namespace
    {
        // Ties a uniquely named temporary folder to an object's lifetime: the constructor makes it
        // and the destructor deletes it with its contents. ScratchFolder keeps the one instance
        // that the targets write into through WriteFile.
        struct Scratch
        {
            std::filesystem::path Path;
            Scratch()
            {
                std::error_code ec;
                const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                                       ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
                std::string pattern = (base / "vardok-fuzz-XXXXXX").string();
                // mkdtemp replaces the X's in place, so the pattern holds the real path
                // afterwards.
                if (::mkdtemp(pattern.data()) == nullptr)
                    throw std::runtime_error("cannot make a scratch folder under " + base.string());
                Path = pattern;
            }
            ~Scratch()
            {
                // With an error code, a failed removal does not throw out of the destructor.
                std::error_code ec;
                std::filesystem::remove_all(Path, ec);
            }
        };
    }

    const std::filesystem::path& ScratchFolder()
    {
        // Made on the first call and destroyed at normal exit.
        static Scratch scratch;
        return scratch.Path;
    }

    void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
}

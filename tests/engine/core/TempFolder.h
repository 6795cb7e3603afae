// A fresh folder under the system temp folder, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Engine::Testing
{
    class TempFolder
    {
    public:
        TempFolder()
        {
            // mkdtemp overwrites the six X characters in place, so it is given the string's own
            // writable buffer. _path is set only when the folder was created.
            std::string pattern = (std::filesystem::temp_directory_path() / "vardok-core-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr)
                _path = pattern;
        }
        ~TempFolder()
        {
            // The error_code overload reports failure in ec instead of throwing; an exception
            // leaving a destructor would end the test program.
            std::error_code ec;
            std::filesystem::remove_all(_path, ec);
        }
        // A copy would remove the same folder a second time, while the other object might still be
        // using it.
        TempFolder(const TempFolder&) = delete;
        TempFolder& operator=(const TempFolder&) = delete;

        [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

    private:
        std::filesystem::path _path;
    };

    inline std::string ReadFile(const std::filesystem::path& path)
    {
        // Binary mode keeps line endings as stored, so byte comparisons hold. A file that can't be
        // opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    inline void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the text can be read back
        // as soon as the call returns. The parent folder must already exist.
        std::ofstream(path, std::ios::binary) << text;
    }
}

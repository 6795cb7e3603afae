// An asset database over a scratch folder that a test writes its JSON files into.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/UITypes.h"

namespace Engine::Testing
{
    class TempAssets
    {
    public:
        TempAssets()
            : _root(std::filesystem::temp_directory_path() /
                    ("vardok_ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        {
            std::filesystem::remove_all(_root);
            std::filesystem::create_directories(_root);
            Database.SetRoot(_root.string());
            RegisterUITypes(Database.Types());
        }
        ~TempAssets() { std::filesystem::remove_all(_root); }
        TempAssets(const TempAssets&) = delete;
        TempAssets& operator=(const TempAssets&) = delete;

        // Writes the file below the root and returns its full path.
        std::string Write(const std::string& path, const std::string& text)
        {
            const auto full = _root / path;
            std::filesystem::create_directories(full.parent_path());
            std::ofstream(full) << text;
            return full.string();
        }

        AssetDatabase Database;

    private:
        std::filesystem::path _root;
    };
}

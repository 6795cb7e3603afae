// The tables as authored JSON config assets, read through the registered types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "utils/UtilsTypes.h"
#include "utils/upgradables/MappingRange.h"
#include "utils/upgradables/UpgradableVector.h"

// Writes two JSON configs to a temporary folder, loads them through an asset database and checks
// the numbers they produce. The types must be registered before the loads, since each file names
// its type as text. Level 1 lies one past the single row (1, 2, 3), so the rates (2, 2, 1) give
// (2, 4, 3).
TEST(UpgradablesAssets, AuthoredTablesAndRangesLoadUnderTheirTypeNames)
{
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "utils_upgradables_assets";
    std::filesystem::create_directories(root);
    std::ofstream(root / "sizes.json") << R"({"type": "UpgradableVector", "_values": [[1, 2, 3]],
        "_valueIncreaseRate": [2, 2, 1], "_YValuesRange": "1,5", "_ZValuesRange": "2"})";
    std::ofstream(root / "ranges.json") << R"({"type": "MappingRange", "_entries": [
        {"Id": "a", "Min": 0, "Max": 10, "MinValue": 1, "MaxValue": 2}]})";

    Engine::ScopedLogCapture log;
    Engine::AssetDatabase assets(root.string());
    RegisterUtilsTypes(assets.Types());
    auto sizes = assets.LoadConfig<Modules::Upgradables::Data::UpgradableVector>("sizes.json");
    auto ranges = assets.LoadConfig<Modules::Utils::Data::MappingRange>("ranges.json");
    ASSERT_TRUE(sizes && ranges);
    EXPECT_EQ(sizes->Value(1), glm::vec3(2, 4, 3));
    // Replaces the loaded row with one parsed from the two range texts: "1,5" becomes Y, "2"
    // becomes Z, and X is 0.
    sizes->ValuesFromString();
    EXPECT_EQ(sizes->Values(), (std::vector<glm::vec3>{{0, 1.5f, 2}}));
    EXPECT_FLOAT_EQ(ranges->GetRangedValue(5), 1.5f);
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

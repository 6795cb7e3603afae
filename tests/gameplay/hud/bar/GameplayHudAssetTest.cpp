// The authored gameplay screen loads cleanly with its bar, level label and arrow slot bound.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Scene.h"
#include "gameplay/hud/arrows/EnemyArrowsUI.h"
#include "gameplay/hud/bar/CurrentLevelPanel.h"
#include "gameplay/hud/bar/HudBarTypes.h"
#include "gameplay/hud/bar/ProgressBarUI.h"
#include "gameplay/GameplayAssetTypes.h"

namespace
{
    namespace UI = Modules::Vardok::UI;

    // Loads the real template and looks parts up by path, so renaming or moving one of these nodes
    // in the asset fails here.
    TEST(GameplayHudAssetTest, GameplayScreenBindsTheBarTheLevelLabelAndTheArrows)
    {
        // Capture starts before the database is created, so messages from registering, loading and
        // instantiating are all recorded.
        Engine::ScopedLogCapture log;
        Engine::AssetDatabase assets{VARDOK_ASSETS_DIR};
        RegisterGameplayAssetTypes(assets.Types());
        // The bar types are added only when the lookup finds none, so they are not registered a
        // second time if the call above already covered them.
        if (!assets.Types().Find("ProgressBarUI"))
            RegisterHudBarTypes(assets.Types());
        Engine::Scene scene{"Hud"};
        const Engine::Ptr<Engine::GameObject> screen = assets.Instantiate(assets.LoadTemplate("templates/screens/gameplay.json"), scene);
        ASSERT_TRUE(screen);

        // The messages are joined into one string so that a failure prints their text and not just
        // a count.
        std::string complaints;
        for (const Engine::LogRecord& record : log.Records())
            if (record.Level != Engine::LogLevel::Info)
                complaints += record.Message + "\n";
        EXPECT_EQ(complaints, "");

        // T appears only in the return type and cannot be deduced, hence the explicit operator()
        // calls below. A missing node and a missing component both give null.
        const auto find = [&screen]<typename T>(const char* path) -> T* {
            const Engine::Transform* child = screen->GetTransform().Find(path);
            return child ? child->Owner().GetComponent<T>() : nullptr;
        };
        const auto* progress = find.operator()<UI::SceneComponents::ProgressBarUI>("SafeArea/TopBar/Progress");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->_slider && progress->_fill && progress->_numberOfEnemies);

        const auto* label = find.operator()<UI::CurrentLevelPanel>("SafeArea/TopBar/Level");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->_view);

        const auto* arrows = find.operator()<UI::SceneComponents::EnemyArrowsUI>("EnemyArrows");
        ASSERT_NE(arrows, nullptr);
        ASSERT_GE(arrows->_arrows.size(), 6u);
        for (const auto& arrow : arrows->_arrows)
        {
            ASSERT_TRUE(arrow);
            EXPECT_EQ(arrow->_numbers.size(), 1u);
            EXPECT_EQ(arrow->_toColor.size(), 2u);
            EXPECT_TRUE(arrow->_numberVisual);
            // Slots with references to one shared number would pass the checks above; comparing
            // the parent ties each number to its own arrow.
            EXPECT_EQ(arrow->_numberVisual->GetTransform().Parent(), &arrow->GetTransform()) << "each slot has its own parts";
        }
    }
}

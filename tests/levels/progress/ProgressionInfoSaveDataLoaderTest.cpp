// The level number survives through the preference store, and the scene loader reads it
// when its object is created and then removes what it was authored to remove.
#include <gtest/gtest.h>

#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "levels/progress/ProgressionInfo.h"
#include "levels/progress/ProgressionInfoSaveDataLoader.h"

namespace LevelTest
{
    namespace
    {
        using Modules::PlayerLevel::AfterLoadAction;
        using Modules::PlayerLevel::ProgressionInfo;
        using Modules::PlayerLevel::ProgressionInfoSaveDataLoader;

        // Gives each test an empty preference store and clears the shared level number afterwards.
        // The two are separate states: Load and Save move the number between them, so a test can
        // change one and look at the other.
        class ProgressionInfoTest : public ::testing::Test
        {
        protected:
            // The store has to be current before a test body runs, because Load, Save and the
            // loader component reach it through PreferenceStore and take no store as an argument.
            ProgressionInfoTest() { Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>()); }
            ~ProgressionInfoTest() override
            {
                Engine::PreferenceStore::SetCurrent(nullptr);
                // CurrentLevel is static and outlives the fixture; without this the 4 or 12 left
                // by one test would be the starting value of the next.
                ProgressionInfo::CurrentLevel = 0;
            }
        };

        TEST_F(ProgressionInfoTest, LevelNumberIsSavedUnderItsKeyAndLoadsAsZeroWhenAbsent)
        {
            // Starts at 9 so that the 0 expected below can come only from Load overwriting it, not
            // from the number having been 0 already.
            ProgressionInfo::CurrentLevel = 9;
            ProgressionInfo::Load();
            EXPECT_EQ(ProgressionInfo::CurrentLevel, 0);
            ProgressionInfo::CurrentLevel = 4;
            ProgressionInfo::Save();
            // The fallback of -1 differs from both 4 and 0, so a missing key can't be mistaken for
            // a saved level.
            EXPECT_EQ(Engine::PreferenceStore::Current().GetInt("ls_current_level", -1), 4);
            ProgressionInfo::CurrentLevel = 0;
            ProgressionInfo::Load();
            EXPECT_EQ(ProgressionInfo::CurrentLevel, 4);
        }

        TEST_F(ProgressionInfoTest, LoaderReadsTheNumberOnCreationThenRemovesWhatItWasToldTo)
        {
            const struct
            {
                AfterLoadAction Action;
                bool ComponentStays;
                bool ObjectStays;
            } rows[] = {{AfterLoadAction::RemoveComponent, false, true},
                        {AfterLoadAction::RemoveSceneObject, false, false},
                        {AfterLoadAction::DoNothing, true, true}};
            Engine::PreferenceStore::Current().SetInt("ls_current_level", 12);
            for (const auto& row : rows)
            {
                // Back to 0 for each row, otherwise the 12 read by the first loader would satisfy
                // the check for the later ones.
                ProgressionInfo::CurrentLevel = 0;
                Engine::Scene scene("game");
                Engine::GameObject& object = scene.CreateObject("Loader");
                auto loader = std::make_unique<ProgressionInfoSaveDataLoader>();
                // The action is set before RunCreated, which is where the loader acts on it.
                loader->_afterLoad = row.Action;
                Engine::Component& added = object.AddComponentDeferred(std::move(loader));
                // Both tracked pointers are taken before RunCreated, since the references added
                // and object may refer to destroyed things afterwards. The pointers turn false
                // when their target is gone.
                const Engine::Ptr<Engine::Component> component = Engine::PtrOf(&added);
                const Engine::Ptr<Engine::GameObject> owner = object.Self();
                object.RunCreated(added);

                EXPECT_EQ(ProgressionInfo::CurrentLevel, 12) << static_cast<int>(row.Action);
                EXPECT_EQ(static_cast<bool>(component), row.ComponentStays) << static_cast<int>(row.Action);
                EXPECT_EQ(static_cast<bool>(owner), row.ObjectStays) << static_cast<int>(row.Action);
            }
        }
    }
}

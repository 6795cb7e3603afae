// Config assets: read once and shared, typed access, references between assets.
#include <gtest/gtest.h>

#include "AssetTypes.h"

namespace
{
    using namespace AssetTest;

    using ConfigAssetTest = AssetFixture;

    // Comparing the pointers shows that the second call returned the cached instance. Configs and
    // templates reached through fields come from the same cache, so they equal what a direct load
    // returns.
    TEST_F(ConfigAssetTest, LoadedOnceAndShared)
    {
        std::shared_ptr<Tuning> a = assets.LoadConfig<Tuning>("configs/tuning.json");
        std::shared_ptr<Tuning> b = assets.LoadConfig<Tuning>("configs/tuning.json");
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b);
        EXPECT_FLOAT_EQ(a->Speed, 2.5f);
        EXPECT_EQ(a->Levels, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(a->Path(), "configs/tuning.json");
        EXPECT_EQ(a->Unit, assets.LoadTemplate("templates/prop.json"));
        EXPECT_EQ(a->Next, assets.LoadConfig<Tuning>("configs/tuning_next.json"));

        // A template's config field gets the same instance.
        Ptr<GameObject> unit = assets.Instantiate(assets.LoadTemplate("templates/unit.json"), scene);
        EXPECT_EQ(unit->GetComponent<Mover>()->Config, a);
    }

    // While loop_a.json is being loaded, its Next leads to a config that refers back to it. That
    // reference has to give the very instance being loaded, not a second copy or an endless load.
    TEST_F(ConfigAssetTest, ConfigsReferringToEachOtherResolve)
    {
        std::shared_ptr<Tuning> first = assets.LoadConfig<Tuning>("configs/loop_a.json");
        ASSERT_TRUE(first->Next);
        EXPECT_FLOAT_EQ(first->Next->Speed, 2.0f);
        EXPECT_EQ(first->Next->Next, first);
        first->Next->Next.reset();  // a cycle of shared configs is never freed: break it
    }

    // The typed load returns null when the file holds another config type.
    TEST_F(ConfigAssetTest, WrongTypeGivesNullAndNamesBothTypes)
    {
        EXPECT_EQ(assets.LoadConfig<Tuning>("configs/other.json"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "configs/other.json: is a config of type Other, expected Tuning"));
        // The refusal above does not spoil the asset: asked for as its own type, it still loads.
        EXPECT_NE(assets.LoadConfig<Other>("configs/other.json"), nullptr);
    }

    // An asset stays cached while someone outside the database holds it, and is freed otherwise.
    TEST_F(ConfigAssetTest, ReleaseUnusedDropsAssetsNobodyHolds)
    {
        std::shared_ptr<Other> held = assets.LoadConfig<Other>("configs/other.json");
        // The returned shared_ptr is a temporary that dies with this statement, leaving the
        // database as the holder. A weak_ptr can watch that without keeping the config alive.
        std::weak_ptr<Tuning> dropped = assets.LoadConfig<Tuning>("configs/tuning_next.json");
        assets.ReleaseUnused();
        // While held is alive, a config read anew would have another address, so equality proves
        // that the cache entry was kept.
        EXPECT_EQ(assets.LoadConfig<Other>("configs/other.json"), held);
        EXPECT_TRUE(dropped.expired());
    }

    // Uses no fixture because it concerns the process-wide current database. The test does not
    // reset it by hand: the end of the inner block destroys the database that was made current,
    // and Current() must then return the earlier one.
    TEST(CurrentAssetDatabaseTest, FallsBackToTheDefaultWhenTheCurrentOneGoes)
    {
        AssetDatabase& fallback = AssetDatabase::Current();
        EXPECT_EQ(fallback.Root(), VARDOK_ASSETS_DIR);
        {
            AssetDatabase assets(VARDOK_TEST_DATA_DIR "/assets_scene");
            AssetDatabase::SetCurrent(&assets);
            EXPECT_EQ(&AssetDatabase::Current(), &assets);
        }
        EXPECT_EQ(&AssetDatabase::Current(), &fallback);
    }
}

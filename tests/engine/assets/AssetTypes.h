// Small registered types used by the asset tests, and a fixture with the test assets root.
#pragma once

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace AssetTest
{
    using namespace Engine;

    // Config type that can refer to another config of its own type through Next and to an object
    // template through Unit, so the tests can follow references between assets and build two
    // configs that point at each other.
    struct Tuning : ConfigAsset
    {
        // The error tests expect 1.0 when a file's speed is refused, while tuning.json authors
        // 2.5, so a value that was read can be told from this default.
        float Speed = 1.0f;
        std::vector<int> Levels;
        std::shared_ptr<Tuning> Next;
        std::shared_ptr<ObjectTemplate> Unit;

        // The strings are the JSON keys and also end the path in messages, as in "/speed". A key
        // in a file that matches none of them, such as "sped", is reported as an unknown field.
        void Fields(FieldVisitor& v)
        {
            v.Field("speed", Speed);
            v.Field("levels", Levels);
            v.Field("next", Next);
            v.Field("unit", Unit);
        }
    };

    // Has no fields of its own. It serves as the wrong type where a Tuning is expected, and as a
    // second config type for the cache tests.
    struct Other : ConfigAsset
    {
    };

    struct Marker : Component
    {
        int Id = 0;
        void Fields(FieldVisitor& v) { v.Field("id", Id); }
    };

    // Idle is the default of Mover::Gait, unit.json gives Run and the clone test sets Walk, so a
    // value that was not read or not copied shows up.
    enum class Mode
    {
        Idle,
        Walk,
        Run
    };

    // Neither a component nor a config, and not registered: its Fields function is enough for it
    // to be the element type of Mover::Table.
    struct Row
    {
        int Level = 0;
        float Points = 0.0f;
        void Fields(FieldVisitor& v)
        {
            v.Field("level", Level);
            v.Field("points", Points);
        }
    };

    // Carries one field for each kind of value the reader handles: scalars, vectors, an enum,
    // lists, references to objects and components, and references to assets. The defaults differ
    // from what unit.json authors, so a skipped field fails a check.
    struct Mover : Component
    {
        float Speed = 1.0f;
        int Count = 0;
        bool Flag = false;
        std::string Label = "none";
        glm::vec3 Offset{0.0f};
        glm::vec4 Tint{1.0f};
        // The w part comes first in this constructor, so this is the identity rotation.
        glm::quat Turn{1, 0, 0, 0};
        Mode Gait = Mode::Idle;
        std::vector<int> Steps;
        std::vector<glm::vec2> Points;
        std::vector<Row> Table;
        Ptr<GameObject> Target;
        Ptr<Marker> Buddy;
        std::shared_ptr<Tuning> Config;
        std::shared_ptr<ObjectTemplate> Spawn;
        // What Created saw: the references are already resolved by then.
        bool TargetSetWhenCreated = false;
        // Left out of Fields on purpose of the checks: a clone does not take over the original's
        // count, so a value of 1 means Created ran once on that very object.
        int CreatedCount = 0;

        void Fields(FieldVisitor& v)
        {
            v.Field("speed", Speed);
            v.Field("count", Count);
            v.Field("flag", Flag);
            v.Field("label", Label);
            v.Field("offset", Offset);
            v.Field("tint", Tint);
            v.Field("turn", Turn);
            v.Field("gait", Gait);
            v.Field("steps", Steps);
            v.Field("points", Points);
            v.Field("table", Table);
            v.Field("target", Target);
            v.Field("buddy", Buddy);
            v.Field("config", Config);
            v.Field("spawn", Spawn);
        }
        // Samples Target at the moment of the call. If references were filled in after Created,
        // the flag would stay false even though Target looks right later.
        void Created() override
        {
            TargetSetWhenCreated = static_cast<bool>(Target);
            ++CreatedCount;
        }
    };

    // Each string is the value a file gives as "type" and the name used in messages. Call it
    // before the first load, because a type name that is not registered is logged as an error. It
    // is inline since several test sources include this header.
    inline void RegisterTestTypes(TypeRegistry& types)
    {
        types.RegisterConfig<Tuning>("Tuning");
        types.RegisterConfig<Other>("Other");
        types.RegisterComponent<Marker>("Marker");
        types.RegisterComponent<Mover>("Mover");
    }

    // GoogleTest builds a new fixture for each test, so the asset cache, the scene and the
    // captured log start empty every time. Members are destroyed in reverse order: the scene and
    // its objects go before the database.
    struct AssetFixture : ::testing::Test
    {
        AssetDatabase assets{VARDOK_TEST_DATA_DIR "/assets_scene"};
        Scene scene{"test"};
        ScopedLogCapture log;

        void SetUp() override { RegisterTestTypes(assets.Types()); }

        // Joins the records of all levels, one per line, as the text shown when a check fails.
        std::string AllMessages() const
        {
            std::string all;
            for (const LogRecord& r : log.Records())
                all += r.Message + "\n";
            return all;
        }
    };
}

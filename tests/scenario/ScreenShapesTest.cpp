// The shipped screens on portrait and landscape windows: the canvas scales by the shorter
// side, the portrait layout stays whole and centred, full-screen parts still cover the
// window, and a live resize re-fits the layout. The title screen names the level to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "HeadlessGame.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace
{
    // The first active object of this name below an active object whose name starts with `under`.
    const Engine::GameObject* FindBelow(const Engine::Transform& t, const std::string& under, const std::string& name,
                                        bool inside)
    {
        if (!t.Owner().ActiveInHierarchy())
            return nullptr;
        if (inside && t.Owner().Name() == name)
            return &t.Owner();
        inside = inside || t.Owner().Name().starts_with(under);
        for (const Engine::Transform* child : t.Children())
            if (const Engine::GameObject* found = FindBelow(*child, under, name, inside))
                return found;
        return nullptr;
    }

    const Engine::GameObject* Find(const std::string& screen, const std::string& name)
    {
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        for (int i = 0; i < scenes.SceneCount(); ++i)
            for (const auto& root : scenes.GetSceneAt(i).RootObjects())
                if (const Engine::GameObject* found = FindBelow(root->GetTransform(), screen, name, false))
                    return found;
        ADD_FAILURE() << "no active " << name << " on " << screen;
        return nullptr;
    }

    Engine::PixelRect ScreenRectOf(const std::string& screen, const std::string& name)
    {
        const Engine::GameObject* found = Find(screen, name);
        const auto* rect = found ? found->GetComponent<Engine::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Engine::PixelRect{};
    }

    // Puts the process-wide screen back for the tests that run after these in one process.
    struct ScreenGuard
    {
        Engine::Screen Saved = Engine::Screen::Current();
        ~ScreenGuard() { Engine::Screen::Current() = Saved; }
    };

    struct Shape
    {
        const char* Name;
        int Width, Height;
    };
    // The reference first: the others are measured against it.
    const Shape Shapes[] = {{"1080x1920", 1080, 1920}, {"540x960", 540, 960}, {"1920x1080", 1920, 1080}};

    // Where a rectangle of the 1080 x 1920 layout lands on a screen of this shape: scaled by
    // the shorter side against the reference, in a portrait column centred across the screen.
    Engine::PixelRect Expected(const Engine::PixelRect& reference, const Shape& shape)
    {
        const float scale = std::min(shape.Width / 1080.0f, shape.Height / 1920.0f);
        const float left = (static_cast<float>(shape.Width) - 1080.0f * scale) * 0.5f;
        return {left + reference.X * scale, reference.Y * scale, reference.Width * scale, reference.Height * scale};
    }

    void ExpectRect(const Engine::PixelRect& actual, const Engine::PixelRect& expected, const std::string& what)
    {
        EXPECT_NEAR(actual.X, expected.X, 0.5f) << what;
        EXPECT_NEAR(actual.Y, expected.Y, 0.5f) << what;
        EXPECT_NEAR(actual.Width, expected.Width, 0.5f) << what;
        EXPECT_NEAR(actual.Height, expected.Height, 0.5f) << what;
    }

    const char* const TitleParts[] = {"TitlePanel", "Title", "Level", "StartPanel", "TapLabel", "VibroToggle"};
    const char* const HudParts[] = {"TopBar", "Level", "Progress"};
}

TEST(ScreenShapes, EveryWindowShapeShowsThePortraitLayoutScaledByTheShorterSideAndCentred)
{
    const ScreenGuard guard;
    std::map<std::string, Engine::PixelRect> reference;
    for (const Shape& shape : Shapes)
    {
        SCOPED_TRACE(shape.Name);
        Scenario::HeadlessGame game("");
        ASSERT_TRUE(game.Booted);
        Engine::Screen::Current().Resize(shape.Width, shape.Height);
        game.Seconds(2.0);
        const Engine::PixelRect full = ScreenRectOf("TapToStart", "SafeArea");
        ASSERT_GT(full.Width, 0.0f);
        for (const char* part : TitleParts)
        {
            const Engine::PixelRect r = ScreenRectOf("TapToStart", part);
            const std::string key = std::string("title ") + part;
            if (shape.Width == 1080)
                reference[key] = r;
            else
                ExpectRect(r, Expected(reference[key], shape), key);
        }
        // The tap that starts a round is taken anywhere on the window: outside the column on a
        // landscape one, and through the panels behind the texts.
        const Engine::PixelRect start = ScreenRectOf("TapToStart", "StartPanel");
        const glm::vec2 at = shape.Width > shape.Height
                                 ? glm::vec2(static_cast<float>(shape.Width) - 5.0f, 5.0f)
                                 : glm::vec2(start.X + start.Width * 0.5f, start.Y + start.Height * 0.5f);
        game.Press(at);
        game.Frames(1);
        game.Release(at);
        game.Seconds(0.5);
        for (const char* part : HudParts)
        {
            const Engine::PixelRect r = ScreenRectOf("Gameplay", part);
            const std::string key = std::string("hud ") + part;
            if (shape.Width == 1080)
                reference[key] = r;
            else
                ExpectRect(r, Expected(reference[key], shape), key);
        }
    }
}

TEST(ScreenShapes, TurningTheWindowRefitsTheLayoutOnTheNextFrame)
{
    const ScreenGuard guard;
    Scenario::HeadlessGame game("");
    ASSERT_TRUE(game.Booted);
    game.Seconds(2.0);
    const Engine::PixelRect portrait = ScreenRectOf("TapToStart", "Title");
    Engine::Screen::Current().Resize(1920, 1080);
    game.Frames(1);
    ExpectRect(ScreenRectOf("TapToStart", "Title"), Expected(portrait, Shapes[2]), "turned to landscape");
    Engine::Screen::Current().Resize(1080, 1920);
    game.Frames(1);
    ExpectRect(ScreenRectOf("TapToStart", "Title"), portrait, "turned back");
}

TEST(ScreenShapes, TheTitleScreenShowsTheSavedLevelCountedFromOne)
{
    for (int saved : {0, 4})
    {
        Scenario::HeadlessGame game("");
        ASSERT_TRUE(game.Booted);
        // Before the game scene reads it (0.89 s in).
        Engine::PreferenceStore::Current().SetInt("ls_current_level", saved);
        game.Seconds(2.0);
        const Engine::GameObject* label = Find("TapToStart", "Level");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<Engine::Text>()->Value, "Level " + std::to_string(saved + 1));
    }
}

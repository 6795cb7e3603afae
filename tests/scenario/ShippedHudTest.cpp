// The gameplay screen as shipped, over real levels: arrows toward off-screen enemies, the
// top bar inside the safe area with its enemy icon and the wallet corner, and hit phrases
// that start where they are asked to and never cover each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/HitPhraseUI.h"
#include "gameplay/hud/arrows/EnemyArrowsUI.h"
#include "gameplay/progression/Progression.h"
#include "scenario/ShippedRounds.h"
#include "view/hub/ObjectView.h"
#include "view/hub/References.h"

using namespace Modules::Vardok;
using Scenario::MainScreens;

namespace
{
    // Starts real rounds and compares where parts of the gameplay screen are drawn with where the
    // world or the layout says they belong, all in window pixels. RectOf gives a drawn rectangle
    // and ScreenPoint projects a world position into the same pixels, so the two can be compared
    // directly. Each test seeds the saved level under this key when it makes the game, then sets
    // the window or its safe area, and only then starts the round. Saved levels count from zero.
    constexpr const char* LevelKey = "ls_current_level";

    // An object without a RectTransform gives a default rectangle instead of a failure, so callers
    // must make sure they pass a UI object.
    Engine::PixelRect RectOf(const Engine::GameObject& object)
    {
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        return rect ? rect->ScreenRect() : Engine::PixelRect{};
    }

    // The comparisons are strict, so rectangles that only touch do not overlap: with one spanning
    // x 0 to 100 and the other starting at 100, the test 100 < 100 is false.
    bool Overlap(const Engine::PixelRect& a, const Engine::PixelRect& b)
    {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    }

    // Viewport coordinates run from 0 to 1 across the window, so (0.5, 0.5) on 1080 x 1920 becomes
    // (540, 960). Nothing is clamped: a point off screen lands outside the window. The result
    // holds for the camera as it stands now, so compare it before running more frames.
    glm::vec2 ScreenPoint(const glm::vec3& world)
    {
        const glm::vec3 v = Engine::Camera::Main()->WorldToViewportPoint(world);
        const Engine::Screen& screen = Engine::Screen::Current();
        return {v.x * static_cast<float>(screen.Width), v.y * static_cast<float>(screen.Height)};
    }

    // Null when the object is not there or carries no such component, so callers assert before
    // using it.
    UI::SceneComponents::EnemyArrowsUI* Arrows(Scenario::HeadlessGame& game)
    {
        Engine::GameObject* object = Scenario::Below(Scenario::MainScreen(game, MainScreens::GamePlay), "EnemyArrows");
        return object ? object->GetComponent<UI::SceneComponents::EnemyArrowsUI>() : nullptr;
    }

    UI::SceneComponents::HitPhraseUI* Phrases(Scenario::HeadlessGame& game)
    {
        Engine::GameObject* object = Scenario::Below(Scenario::MainScreen(game, MainScreens::GamePlay), "HitPhrases");
        return object ? object->GetComponent<UI::SceneComponents::HitPhraseUI>() : nullptr;
    }

    // Reads the position afresh on each call, since the player may have moved between frames. It
    // needs a living player, so call it only once the round has started.
    glm::vec3 PlayerPosition(Scenario::HeadlessGame& game)
    {
        const Ecs::Entity player = game.First<Player::Components::Player>();
        return player.Get<Modules::ViewHub::ObjectView>().Transform->Position();
    }
}

TEST(ShippedHud, EveryEnemyOffScreenGetsItsOwnArrowWhereItsLineLeavesTheScreenWithItsHeadShowingAndPointingAtIt)
{
    struct Shape
    {
        int Width, Height;
    };
    for (const Shape shape : {Shape{1080, 1920}, Shape{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(shape.Width) + "x" + std::to_string(shape.Height));
        // The largest level with the most enemies: several stand off screen at the start.
        Scenario::HeadlessGame game("", 1, {{LevelKey, 3}});
        ASSERT_TRUE(game.Booted);
        Engine::Screen::Current().Resize(shape.Width, shape.Height);
        ASSERT_TRUE(Scenario::StartRound(game));
        game.Frames(5);
        UI::SceneComponents::EnemyArrowsUI* arrows = Arrows(game);
        ASSERT_NE(arrows, nullptr);
        EXPECT_GE(arrows->_arrows.size(), 6u) << "room for every enemy a level can have on the edges at once";

        auto& enemies = game.World().GetFilter<Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy, Modules::ViewHub::ObjectView>>>();
        ASSERT_GE(enemies.Count(), 2);
        const glm::vec3 playerAt = PlayerPosition(game);
        const glm::vec2 player = ScreenPoint(playerAt);
        const glm::vec2 size(static_cast<float>(shape.Width), static_cast<float>(shape.Height));
        int offScreen = 0;
        std::vector<glm::vec2> placed;
        // Enemy i is paired with arrow i, so the view has to hand out its arrows in the order of
        // this filter. The second bound keeps the index inside the arrow list.
        for (int i = 0; i < enemies.Count() && i < static_cast<int>(arrows->_arrows.size()); ++i)
        {
            const Ecs::Entity enemy = enemies.GetEntity(i);
            ASSERT_TRUE(enemy.Has<Modules::Utils::ObjectRenderer>()) << "the enemy template gives its body renderer";
            const Engine::MeshRenderer* body = enemy.Get<Modules::Utils::ObjectRenderer>().Renderer.Get();
            ASSERT_NE(body, nullptr);
            Engine::GameObject& arrow = arrows->_arrows[static_cast<std::size_t>(i)]->Owner();
            // The renderer's visibility decides whether an arrow is due, not the enemy's position,
            // so a body that is partly in view counts as on screen.
            if (body->IsVisible())
            {
                EXPECT_FALSE(arrow.ActiveSelf()) << "enemy " << i << " is on screen: no arrow";
                continue;
            }
            ++offScreen;
            ASSERT_TRUE(arrow.ActiveSelf()) << "enemy " << i << " is off screen: its arrow shows";
            Engine::GameObject* head = nullptr;
            Engine::GameObject* disc = nullptr;
            int headIndex = -1;
            int discIndex = -1;
            const auto& children = arrow.GetTransform().Children();
            // Later siblings are drawn over earlier ones, so the index of each part is kept along
            // with the part itself.
            for (int c = 0; c < static_cast<int>(children.size()); ++c)
            {
                if (children[static_cast<std::size_t>(c)]->Owner().Name() == "Head")
                    head = &children[static_cast<std::size_t>(c)]->Owner(), headIndex = c;
                if (children[static_cast<std::size_t>(c)]->Owner().Name() == "Disc")
                    disc = &children[static_cast<std::size_t>(c)]->Owner(), discIndex = c;
            }
            ASSERT_TRUE(head && disc);
            EXPECT_GT(headIndex, discIndex) << "the head is drawn over its disc";
            const Engine::PixelRect headRect = RectOf(*head);
            const Engine::PixelRect discRect = RectOf(*disc);
            // True only if the head lies within the disc on all four sides. Sticking out on one
            // side is enough to make it recognisable as a pointer.
            const bool inside = headRect.X >= discRect.X && headRect.Y >= discRect.Y &&
                                headRect.X + headRect.Width <= discRect.X + discRect.Width &&
                                headRect.Y + headRect.Height <= discRect.Y + discRect.Height;
            EXPECT_FALSE(inside) << "the head stands out of the disc";

            // Where the line toward the enemy, 12 units out, is seen (pulled in from the edges).
            const glm::vec3 enemyAt = enemy.Get<Modules::ViewHub::ObjectView>().Transform->Position();
            // The arrow marks the direction and not the enemy's own projected position, so the
            // point is taken a fixed distance along the line, however far away the enemy is.
            const glm::vec3 along = playerAt + glm::normalize(enemyAt - playerAt) * 12.0f;
            glm::vec2 expected = glm::vec2(Engine::Camera::Main()->WorldToViewportPoint(along));
            // Each axis is handled alone. A point seen at (1.3, 0.4) becomes (1 - border, 0.4),
            // which slides it to the right edge at the same height. Values strictly between 0 and
            // 1 stay as they are, even when they are closer to the edge than the border.
            for (int axis = 0; axis < 2; ++axis)
                expected[axis] = expected[axis] <= 0.0f   ? arrows->_borderSize
                                 : expected[axis] >= 1.0f ? 1.0f - arrows->_borderSize
                                                          : expected[axis];
            const glm::vec2 centre = Scenario::CentreOf(*disc);
            // The expected point is a fraction of the window, so it is multiplied by the window
            // size before the comparison in pixels.
            EXPECT_NEAR(centre.x, expected.x * size.x, 2.0f) << "enemy " << i;
            EXPECT_NEAR(centre.y, expected.y * size.y, 2.0f) << "enemy " << i;

            const glm::vec2 pointing = glm::normalize(Scenario::CentreOf(*head) - centre);
            // Both directions are measured on the screen: from disc to head, and from player to
            // enemy. The cosine of 30 degrees is about 0.87, so the head may be up to 30 degrees
            // off.
            const glm::vec2 toward = glm::normalize(ScreenPoint(enemyAt) - player);
            EXPECT_GT(glm::dot(pointing, toward), std::cos(glm::radians(30.0f)))
                << "enemy " << i << ": head points (" << pointing.x << ", " << pointing.y << "), enemy lies (" << toward.x
                << ", " << toward.y << ")";
            // Each new centre is compared with those placed before it, which covers every pair
            // once.
            for (const glm::vec2& other : placed)
                EXPECT_GT(glm::length(other - centre), 1.0f) << "each enemy has an arrow of its own";
            placed.push_back(centre);
        }
        // Without this, a level whose enemies all start in view would pass with none of the arrow
        // checks having run.
        EXPECT_GE(offScreen, 2) << "the level starts with enemies off screen";
    }
}

TEST(ShippedHud, TopBarAndWalletStayInsideTheSafeAreaWithAMarginAndDoNotCoverEachOther)
{
    Scenario::HeadlessGame game("", 1, {{LevelKey, 0}, {"c_wallet_0", 230}});
    ASSERT_TRUE(game.Booted);
    // A notch at the top and rounded corners: the screens are made with this safe area.
    Engine::Screen::Current().SafeArea = {48.0f, 60.0f, 984.0f, 1760.0f};
    ASSERT_TRUE(Scenario::StartRound(game));
    game.Frames(30);
    UICoreECS::ECSUIScreen* screen = Scenario::MainScreen(game, MainScreens::GamePlay);
    ASSERT_NE(screen, nullptr);

    const Engine::PixelRect safe = Engine::Screen::Current().SafeArea;
    // Applies to the left and right sides only. With the safe area set above, parts must stay
    // between x = 48 + 24 = 72 and x = 48 + 984 - 24 = 1008, while their far edge in y may reach
    // 60 + 1760 = 1820 exactly.
    constexpr float Margin = 24.0f;
    const std::vector<std::string> parts{"SafeArea/TopBar/Level", "SafeArea/TopBar/Progress", "SafeArea/TopBar/Progress/EnemyIcon",
                                         "SafeArea/TopBar/Progress/Count", "SafeArea/Wallet"};
    std::vector<Engine::PixelRect> rects;
    for (const std::string& path : parts)
    {
        Engine::GameObject* part = Scenario::Below(screen, path);
        ASSERT_NE(part, nullptr) << path;
        const Engine::PixelRect r = RectOf(*part);
        EXPECT_GE(r.X, safe.X + Margin) << path;
        EXPECT_LE(r.X + r.Width, safe.X + safe.Width - Margin) << path;
        EXPECT_LE(r.Y + r.Height, safe.Y + safe.Height) << path;
        rects.push_back(r);
    }
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b)
        {
            // Skips a pair when the second path begins with the first plus a slash, as
            // Progress/Count does with Progress. This needs parents to be listed before their
            // children. The slash keeps a sibling whose name merely starts the same way from being
            // skipped, and two parts within one parent are still compared.
            if (parts[b].rfind(parts[a] + "/", 0) == 0)
                continue;  // a part inside its own parent
            EXPECT_FALSE(Overlap(rects[a], rects[b])) << parts[a] << " and " << parts[b];
        }

    Engine::GameObject* balance = Scenario::Below(screen, "SafeArea/Wallet/Amount");
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(balance->GetComponent<Engine::Text>(), nullptr);
    EXPECT_EQ(balance->GetComponent<Engine::Text>()->Value, "230") << "the saved balance in the corner";
    Engine::GameObject* count = Scenario::Below(screen, "SafeArea/TopBar/Progress/Count");
    // The loop above has already asserted that this path exists. The number must match the enemies
    // in the world at this moment, so no frame may run between the two reads.
    EXPECT_EQ(count->GetComponent<Engine::Text>()->Value, std::to_string(game.Count<Enemy::Components::Enemy>()));
}

TEST(ShippedHud, APhraseShownAgainStartsWhereItIsAskedNotWhereItsLastPopupEndedOnAnyWindow)
{
    struct Shape
    {
        int Width, Height;
    };
    for (const Shape shape : {Shape{1080, 1920}, Shape{540, 960}, Shape{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(shape.Width) + "x" + std::to_string(shape.Height));
        Scenario::HeadlessGame game("", 1, {{LevelKey, 0}});
        ASSERT_TRUE(game.Booted);
        Engine::Screen::Current().Resize(shape.Width, shape.Height);
        ASSERT_TRUE(Scenario::StartRound(game));
        UI::SceneComponents::HitPhraseUI* phrases = Phrases(game);
        ASSERT_NE(phrases, nullptr);
        ASSERT_TRUE(phrases->_getBigger);
        // The label is fetched once, because the same phrase object is used for every show with
        // -1. That reuse is what could carry an old position over.
        const auto* label = phrases->_getBigger->Owner().GetComponent<Engine::RectTransform>();
        ASSERT_NE(label, nullptr);

        // The first show has no earlier pop-up behind it and serves as the plain case. The second
        // and third interrupt a rise that is still going on.
        for (int shown = 0; shown < 3; ++shown)
        {
            // The position is read, the phrase shown and the point projected without a frame in
            // between, so player and camera are the same for both sides of the comparison.
            const glm::vec3 at = PlayerPosition(game);
            phrases->Hitted(at, -1);
            // The pivot of the phrase (at its centre) is where the point is seen.
            const std::array<glm::vec2, 4> corners = label->ScreenCorners();
            // Averages two opposite corners: (100, 200) and (300, 260) would give (200, 230). This
            // finds the centre even if the label is scaled or turned at that moment.
            const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
            const glm::vec2 expected = ScreenPoint(at);
            EXPECT_NEAR(centre.x, expected.x, 1.0f) << "show " << shown;
            EXPECT_NEAR(centre.y, expected.y, 1.0f) << "show " << shown;
            game.Frames(6);  // the pop-up is still rising when the next one comes
        }
    }
}

TEST(ShippedHud, PhrasesShownTogetherStackInsteadOfCoveringEachOther)
{
    Scenario::HeadlessGame game("", 1, {{LevelKey, 0}});
    ASSERT_TRUE(game.Booted);
    ASSERT_TRUE(Scenario::StartRound(game));
    UI::SceneComponents::HitPhraseUI* phrases = Phrases(game);
    ASSERT_NE(phrases, nullptr);

    // A kill by the player (its streak phrase) and a strike on something bigger in one frame.
    const Ecs::Entity player = game.First<Player::Components::Player>();
    const Ecs::Entity enemy = game.First<Enemy::Components::Enemy>();
    ASSERT_TRUE(enemy.IsAlive());
    // Puts the signal straight on the enemy, so the next frame handles it as a kill by the player
    // without a strike having to be played out.
    enemy.Get<Components::DestroySignal>().Destroyer = player;
    game.Frames(1);
    phrases->Hitted(PlayerPosition(game), -1);
    game.Frames(3);
    // And another phrase while both still show.
    phrases->Hitted(PlayerPosition(game), 2);
    game.Frames(15);  // every rise is over

    // One entry for each phrase raised above: 1 for the streak of the single kill, -1 for the
    // strike on something bigger and 2 for the one added last.
    const std::vector<Engine::Ptr<Engine::Text>> shown{phrases->GetPhrase(1), phrases->GetPhrase(-1), phrases->GetPhrase(2)};
    for (const auto& text : shown)
    {
        ASSERT_TRUE(text);
        // A phrase that had faded out would make the overlap check below meaningless, so each must
        // still be more than half opaque.
        EXPECT_GT(text->Alpha(), 0.5f) << text->Value << " still shows";
    }
    // Starting b after a checks each of the three pairs once and never a phrase against itself.
    for (std::size_t a = 0; a < shown.size(); ++a)
        for (std::size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(Overlap(RectOf(shown[a]->Owner()), RectOf(shown[b]->Owner())))
                << shown[a]->Value << " covers " << shown[b]->Value;
}

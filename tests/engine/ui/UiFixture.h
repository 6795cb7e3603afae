// A scene with a portrait screen and helpers that build canvases and UI elements in a line.
#pragma once

#include <gtest/gtest.h>

#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Testing
{
    // Provides the shared base for UI tests: a scene, a portrait screen of 1080 x 1920, and
    // helpers that build canvases, rectangles and images under them. The helpers return references
    // to objects and components that live in the scene, so tests do not delete them. The global
    // Screen is changed for the test and put back when the fixture is destroyed.
    struct RectLayout
    {
        // Tests fill this struct by position in braces, so reordering the fields would silently
        // change their layouts. An empty pair of braces gives a centred 100 x 100 element.
        glm::vec2 AnchorMin{0.5f};
        glm::vec2 AnchorMax{0.5f};
        glm::vec2 Pivot{0.5f};
        glm::vec2 Anchored{0.0f};
        glm::vec2 SizeDelta{100.0f};
    };

    // Counts the pointer hooks it gets.
    struct PointerRecorder : Component, PointerHandler
    {
        int Downs = 0;
        int Clicks = 0;
        // Shared by both hooks: after a click it holds the click's data, not that of the press.
        PointerEventData Last;
        void OnPointerDown(const PointerEventData& data) override
        {
            ++Downs;
            Last = data;
        }
        void OnPointerClick(const PointerEventData& data) override
        {
            ++Clicks;
            Last = data;
        }
    };

    class UiTest : public ::testing::Test
    {
    protected:
        // Members are initialized before this body runs, so _savedScreen already holds the old
        // screen when the size changes.
        UiTest() { Screen::Current().Resize(1080, 1920); }
        ~UiTest() override { Screen::Current() = _savedScreen; }

        GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true)
        {
            GameObject& object = scene.CreateObject(name);
            object.AddComponent<RectTransform>();
            auto& canvas = object.AddComponent<Canvas>();
            canvas.SortingOrder = sortingOrder;
            if (raycaster)
                object.AddComponent<GraphicRaycaster>();
            return object;
        }

        static RectTransform& MakeRect(GameObject& parent, const std::string& name, const RectLayout& layout)
        {
            GameObject& object = parent.CreateChild(name);
            auto& rect = object.AddComponent<RectTransform>();
            rect.AnchorMin = layout.AnchorMin;
            rect.AnchorMax = layout.AnchorMax;
            rect.Pivot = layout.Pivot;
            rect.SizeDelta = layout.SizeDelta;
            // Set last, so that the position is applied with the final anchors, pivot and size in
            // place.
            rect.SetAnchoredPosition(layout.Anchored);
            return rect;
        }

        // An image of the given size centred at a canvas point (canvas origin bottom-left).
        static Image& MakeImageAt(GameObject& parent, const std::string& name, glm::vec2 canvasCenter, glm::vec2 size)
        {
            // With both anchors at the lower left corner and a centred pivot, the anchored
            // position equals the centre's canvas coordinates, provided the parent is the canvas
            // itself.
            RectTransform& rect = MakeRect(parent, name, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, canvasCenter, size});
            return rect.Owner().AddComponent<Image>();
        }

        Scene scene{"ui"};

    private:
        Screen _savedScreen = Screen::Current();
    };

    // The axes are checked separately, so a failure shows which one is off.
    inline void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }
}

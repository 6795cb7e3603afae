// Direction keys as a pointer drag: press at the centre, then hold a radius away from the
// next frame on, release with the last key.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "render/KeyboardPointer.h"

namespace
{
    using Render::KeyboardPointer;
    using Render::KeyDirection;

    class KeyboardPointerTest : public testing::Test
    {
    protected:
        // Runs one frame of input. Apply comes before BeginFrame so that the checks after a call
        // see what the keys did in that same frame.
        void Frame()
        {
            _keys.Apply(_input, _screen);
            _input.BeginFrame();
        }

        Engine::Input _input;
        KeyboardPointer _keys;
        glm::vec2 _screen{540.0f, 960.0f};
        glm::vec2 _centre{270.0f, 480.0f};
        // The drag distance is a fraction of the screen's width, 540, and not of its height.
        float _radius = KeyboardPointer::RadiusFraction * 540.0f;
    };

    TEST_F(KeyboardPointerTest, TheFirstFramePressesAtTheCentreAndTheNextDragsOneRadiusThatWay)
    {
        _keys.SetKey(KeyDirection::Right, true);
        Frame();
        EXPECT_TRUE(_input.GetPointerDown());
        EXPECT_TRUE(_input.GetPointer());
        EXPECT_EQ(_input.PressPosition(), _centre);
        EXPECT_EQ(_input.Position(), _centre) << "a move in the press frame would become the joystick's centre";
        Frame();
        EXPECT_FALSE(_input.GetPointerDown());
        EXPECT_TRUE(_input.GetPointer());
        EXPECT_EQ(_input.Position(), _centre + glm::vec2(_radius, 0.0f));
        // Holding the key through a third frame doesn't add up: the pointer stays one radius from
        // the centre instead of moving on to two.
        Frame();
        EXPECT_TRUE(_input.GetPointer());
        EXPECT_EQ(_input.Position(), _centre + glm::vec2(_radius, 0.0f));
    }

    // Keys combine into one direction before the radius is applied. Up and Left give equal parts
    // of radius / 1.414 each, so the diagonal is no longer than a straight drag.
    TEST_F(KeyboardPointerTest, TwoKeysDragDiagonallyAndOppositeKeysRestAtTheCentre)
    {
        _keys.SetKey(KeyDirection::Up, true);
        _keys.SetKey(KeyDirection::Left, true);
        Frame();
        Frame();
        const glm::vec2 offset = _input.Position() - _centre;
        EXPECT_NEAR(glm::length(offset), _radius, 1e-3f);
        EXPECT_LT(offset.x, 0.0f);
        EXPECT_NEAR(offset.x, -offset.y, 1e-3f);
        // Left is still held, so Left and Right now cancel out. The pointer returns to the centre
        // but stays pressed, because keys are still down.
        _keys.SetKey(KeyDirection::Right, true);
        _keys.SetKey(KeyDirection::Up, false);
        Frame();
        EXPECT_EQ(_input.Position(), _centre);
        EXPECT_TRUE(_input.GetPointer());
        EXPECT_FALSE(_input.GetPointerDown());
    }

    TEST_F(KeyboardPointerTest, ReleasingEveryKeyReleasesThePointer)
    {
        _keys.SetKey(KeyDirection::Down, true);
        Frame();
        Frame();
        _keys.SetKey(KeyDirection::Down, false);
        Frame();
        EXPECT_TRUE(_input.GetPointerUp());
        EXPECT_FALSE(_input.GetPointer());
        EXPECT_FALSE(_keys.Dragging());
        // The release shows for a single frame and is gone in the next.
        Frame();
        EXPECT_FALSE(_input.GetPointerUp());
    }

    TEST_F(KeyboardPointerTest, AKeyTappedWithinOneFramePressesAndReleasesWithoutMoving)
    {
        _keys.SetKey(KeyDirection::Left, true);
        Frame();
        _keys.SetKey(KeyDirection::Left, false);
        // This would have been the first drag frame. With the key already up the pointer is
        // released instead, still at the centre.
        Frame();
        EXPECT_TRUE(_input.GetPointerUp());
        EXPECT_EQ(_input.ReleasePosition(), _centre);
    }
}

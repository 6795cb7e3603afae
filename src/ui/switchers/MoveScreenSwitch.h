// Moves the screen between a hide point and a show point over a transition time; the
// screen starts from the point it leaves, and the target point is read again every frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "ui/switchers/TimedScreenSwitcher.h"

namespace UICoreECS
{
    class MoveScreenSwitch final : public TimedScreenSwitcher
    {
    public:
        Engine::Ptr<Engine::GameObject> _hidepoint;
        Engine::Ptr<Engine::GameObject> _showPoint;
        Engine::Ptr<Engine::GameObject> _screenTransform;
        float _transitionTime = 1.0f;  // seconds of game time; 0 or less jumps at once

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "MoveScreenSwitch"; }

    protected:
        // ShowMove (towards the show point) or HideMove (towards the hide point).
        Engine::Routine Step(bool show) override;
        void Complete(bool show) override;

    private:
        // World position of a point object, laid out first when it is a UI element; the
        // screen's own position when the point is missing.
        [[nodiscard]] glm::vec3 PointPosition(const Engine::Ptr<Engine::GameObject>& point) const;
        void PlaceScreen(const glm::vec3& position) const;
    };
}

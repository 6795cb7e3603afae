// The label naming the game level being played, counted from 1 after an authored prefix.
// Authored fields: "_view" (Text), "_levelPrefix". Refreshed by the screen's own UI wiring
// ("method": "CurrentLevelPanel.UpdateView", for instance on show).
#pragma once

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Modules::Vardok::UI
{
    class CurrentLevelPanel final : public Engine::Component
    {
    public:
        Engine::Ptr<Engine::Text> _view;
        std::string _levelPrefix;

        // Shows the prefix followed directly by the saved level number + 1.
        void UpdateView();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_view", _view);
            v.Field("_levelPrefix", _levelPrefix);
        }
        [[nodiscard]] const char* TypeName() const override { return "CurrentLevelPanel"; }
    };
}

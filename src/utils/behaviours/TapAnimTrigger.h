// Sets an animator trigger when its object is tapped. Without an assigned animator it takes
// the first one on its object or active descendants when created (warning "Animator not set").
// Authored fields: "_triggerKey", "_animator".
#pragma once

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/ui/PointerHandler.h"

namespace Modules::Utils::SceneComponents
{
    class TapAnimTrigger final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        void Created() override;
        // With no animator the tap does nothing.
        void OnPointerDown(const Engine::PointerEventData& data) override;

        [[nodiscard]] const Engine::Ptr<Engine::Animator>& Animator() const { return _animator; }
        void SetTriggerKey(std::string key) { _triggerKey = std::move(key); }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_triggerKey", _triggerKey);
            v.Field("_animator", _animator);
        }
        [[nodiscard]] const char* TypeName() const override { return "TapAnimTrigger"; }

    private:
        std::string _triggerKey;
        Engine::Ptr<Engine::Animator> _animator;
    };
}

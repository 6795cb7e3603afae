// The root component of a screen template: initialises the screen's extensions and shows or
// hides the screen by walking its authored switcher chains.
#pragma once

#include <vector>

#include "ecs/Entity.h"
#include "ecs/World.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/CallbackList.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"
#include "ui/switchers/AScreenSwitcher.h"

namespace UICoreECS
{
    class ECSUIScreen : public Engine::Component
    {
    public:
        using Chain = std::vector<Engine::Ptr<AScreenSwitcher>>;

        // Set by Init to what the screen was created for.
        int ID = 0;
        int Layer = 0;

        // Initialises both chains, stretches the screen over its parent and initialises every
        // extension with the world and the screen's entity. Returns the screen to register.
        virtual ECSUIScreen& Init(Ecs::World& world, Ecs::Entity entity, int id, int layer);
        // Enable, then the show callbacks.
        virtual void Show();
        // The hide callbacks, then Disable.
        virtual void Hide();

        // Asks the switcher (through a ShowScreenTag) to show this screen; nothing before Init.
        void ShowSelf();
        // Abandons a running timed step, then runs the show chain (or activates the object).
        void Enable();
        // Abandons a running timed step, then runs the hide chain, else reverses the first
        // switcher of the show chain, else deactivates the object.
        void Disable();
        void InitChain(const Chain& chain);
        // Another switcher holding the lock is stopped first.
        void LockSwithcer(AScreenSwitcher& switcher);
        // With checkLock, the switcher holding the lock is stopped; the lock is cleared.
        void UnlockSwithcer(bool checkLock);
        // The switcher after `current` in `chain`, or nullptr past its end (or at an empty entry).
        [[nodiscard]] AScreenSwitcher* Next(const Chain& chain, int current) const;

        [[nodiscard]] Chain& ShowSwitchersChain() { return _showSwitchersChain; }
        [[nodiscard]] Chain& HideSwitchersChain() { return _hideSwitchersChain; }
        void SetShowSwitchersChain(Chain chain) { _showSwitchersChain = std::move(chain); }
        void SetHideSwitchersChain(Chain chain) { _hideSwitchersChain = std::move(chain); }
        [[nodiscard]] Engine::CallbackList& OnShow() { return _onShow; }
        [[nodiscard]] Engine::CallbackList& OnHide() { return _onHide; }
        void SetOnShow(Engine::CallbackList callbacks) { _onShow = std::move(callbacks); }
        void SetOnHide(Engine::CallbackList callbacks) { _onHide = std::move(callbacks); }

        // The switcher running a timed step for this screen, or nullptr.
        [[nodiscard]] AScreenSwitcher* Lock() const { return _lock.Get(); }

        std::vector<Engine::Ptr<AUIEntity>> _extensions;

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "ECSUIScreen"; }

    private:
        Chain _showSwitchersChain;
        Chain _hideSwitchersChain;
        Engine::CallbackList _onShow;
        Engine::CallbackList _onHide;
        Engine::Ptr<AScreenSwitcher> _lock;
        WorldRef _world;
    };
}

// Screen set-up, the show and hide commands, and the lock over timed switcher steps.
#include "ui/screens/ECSUIScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/ScreenComponents.h"

namespace UICoreECS
{
    // Drives one screen through its switcher chains and callbacks. Init prepares the switchers and
    // extensions; Show and Hide then start the first switcher of a chain, and each switcher asks
    // Next for its successor. A timed step registers itself in the lock, and every Enable or
    // Disable stops that holder first, so an old step cannot carry on against a newer command.
    void ECSUIScreen::Fields(Engine::FieldVisitor& v)
    {
        v.Field("ID", ID);
        v.Field("Layer", Layer);
        v.Field("_extensions", _extensions);
        v.Field("_showSwitchersChain", _showSwitchersChain);
        v.Field("_hideSwitchersChain", _hideSwitchersChain);
        v.Field("_onShow", _onShow.Entries());
        v.Field("_onHide", _onHide.Entries());
    }

    ECSUIScreen& ECSUIScreen::Init(Ecs::World& world, Ecs::Entity entity, int id, int layer)
    {
        InitChain(_showSwitchersChain);
        InitChain(_hideSwitchersChain);
        _world = world;
        ID = id;
        Layer = layer;
        if (auto* rect = Owner().GetComponent<Engine::RectTransform>())
        {
            rect->AnchorMin = {0.0f, 0.0f};
            rect->AnchorMax = {1.0f, 1.0f};
            rect->Pivot = {0.5f, 0.5f};
        }
        // Copied: an extension may destroy objects (its own) while it initialises.
        const auto extensions = _extensions;
        for (const auto& extension : extensions)
            if (AUIEntity* e = extension.Get())
                e->Init(world, entity);
        return *this;
    }

    // The callbacks run once the chain has been started, which for a timed step can be before its
    // animation is over.
    void ECSUIScreen::Show()
    {
        Engine::Trace::Event("screen_shown", {{"layer", Layer}, {"id", ID}});
        Enable();
        _onShow.Invoke();
    }

    void ECSUIScreen::Hide()
    {
        Engine::Trace::Event("screen_hidden", {{"layer", Layer}, {"id", ID}});
        // Runs before Disable, so the callbacks are called before this hide starts switching
        // anything off.
        _onHide.Invoke();
        Disable();
    }

    void ECSUIScreen::ShowSelf()
    {
        if (Ecs::World* world = _world.Get())
            world->NewEntity().Get<ShowScreenTag>() = {Layer, ID};
    }

    void ECSUIScreen::Enable()
    {
        UnlockSwithcer(true);
        if (_showSwitchersChain.empty())
            Owner().SetActive(true);
        else if (AScreenSwitcher* first = _showSwitchersChain.front().Get())
            first->Show(0);
    }

    void ECSUIScreen::Disable()
    {
        UnlockSwithcer(true);
        if (!_hideSwitchersChain.empty())
        {
            if (AScreenSwitcher* first = _hideSwitchersChain.front().Get())
                first->Hide(0);
        }
        else if (!_showSwitchersChain.empty())
        {
            // Only this one switcher is reversed: its Hide passes on along the hide chain, which
            // is empty here, so the walk ends after it.
            if (AScreenSwitcher* first = _showSwitchersChain.front().Get())
                first->Hide(0);
        }
        else
            Owner().SetActive(false);
    }

    void ECSUIScreen::InitChain(const Chain& chain)
    {
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            if (AScreenSwitcher* switcher = chain[i].Get())
                switcher->Init(*this);
            else
                Engine::Log::Warning("<color=teal>UICore:</color> screen " + Owner().Name() + ": switcher " +
                                     std::to_string(i) + " of a chain is empty; the chain stops there");
        }
    }

    void ECSUIScreen::LockSwithcer(AScreenSwitcher& switcher)
    {
        // A switcher that locks again while already holding the lock is not stopped, since that
        // would abandon its own step.
        if (AScreenSwitcher* holder = _lock.Get(); holder && holder != &switcher)
            holder->StopChain();
        _lock = Engine::PtrOf(&switcher);
    }

    void ECSUIScreen::UnlockSwithcer(bool checkLock)
    {
        // A step that ended by itself unlocks with checkLock false, so it is released without
        // being stopped.
        if (AScreenSwitcher* holder = _lock.Get(); checkLock && holder)
            holder->StopChain();
        _lock = nullptr;
    }

    AScreenSwitcher* ECSUIScreen::Next(const Chain& chain, int current) const
    {
        const auto next = static_cast<std::size_t>(current + 1);
        // In a chain of three, current 0 gives entry 1, while current 2 gives 3, which is not
        // below the size, so nullptr. The signed test rejects positions below -1 before the
        // converted index is used.
        return current + 1 >= 0 && next < chain.size() ? chain[next].Get() : nullptr;
    }
}

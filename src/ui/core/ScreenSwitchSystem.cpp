// One pass per request, in request order; a screen made for one request is found by the next.
#include "ui/core/ScreenSwitchSystem.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "ui/screens/ECSUIScreen.h"

namespace UICoreECS
{
    namespace
    {
        // Turns screen requests into shown, hidden or newly created screens. Run takes each
        // request through the registered UIScreen entities, and CreateScreen adds an entity when
        // none matches. That registration is what lets later requests reuse a screen instead of
        // cloning it again. Describe only words the error messages.
        std::string Describe(const ShowScreenTag& request)
        {
            return "layer " + std::to_string(request.Layer) + ", ID " + std::to_string(request.ID);
        }
    }

    void ScreenSwitchSystem::Run()
    {
        if (_filter->IsEmpty())
            return;
        for (int r : *_filter)
        {
            // A copy, so the values stay usable while entities are created and the request is
            // destroyed below.
            const ShowScreenTag request = _filter->Get1(r);
            _screenFound = false;
            // The loop does not stop at a match, because the layer's remaining screens still have
            // to be hidden. With screen 1 active, a request for 2 in that layer hides 1 and shows
            // 2.
            for (int s : *_screens)
            {
                UIScreen& screen = _screens->Get1(s);
                if (screen.Layer != request.Layer)
                    continue;
                if (screen.ID == request.ID)
                {
                    screen.Active = true;
                    if (ECSUIScreen* ui = screen.Screen.Get())
                        ui->Show();
                    // Get is called for its effect of adding the tag; the result is not needed.
                    _screens->GetEntity(s).Get<ScreenUpdateTag>();
                    _screenFound = true;
                }
                else if (screen.Active)
                {
                    // Only active screens get here, so a hidden one is not told to hide again.
                    screen.Active = false;
                    if (ECSUIScreen* ui = screen.Screen.Get())
                        ui->Hide();
                }
            }
            // HideAll is expected to match nothing, so it must not lead to a creation attempt.
            if (!_screenFound && request.ID != ShowScreenTag::HideAll)
                CreateScreen(request);
            _world->NewEntity().Get<UIUpdate>();
            // Destroyed even when creation failed, so a bad request is reported once and not on
            // every run.
            _filter->GetEntity(r).Destroy();
        }
    }

    void ScreenSwitchSystem::CreateScreen(const ShowScreenTag& request)
    {
        const char* prefix = "<color=teal>UICore:</color> ";
        // ID comes before layer here, the reverse of the request's field order; both are ints, so
        // the compiler would not notice a swap.
        std::shared_ptr<Engine::ObjectTemplate> tpl =
            _screensCollection ? _screensCollection->GetScreen(request.ID, request.Layer) : nullptr;
        if (!tpl)
        {
            Engine::Log::Error(std::string(prefix) + "no screen template for " + Describe(request) + " in " +
                               (_screensCollection ? "catalogue " + _screensCollection->Path() : "a missing catalogue"));
            return;
        }
        Engine::GameObject* root = _screensRoot.Get();
        if (!root)
        {
            Engine::Log::Error(std::string(prefix) + "the screens root is gone; cannot create the screen of " +
                               Describe(request));
            return;
        }
        Engine::Ptr<Engine::GameObject> clone = Engine::AssetDatabase::Current().Instantiate(tpl, root->GetTransform());
        if (!clone)
            return;  // the loader has named the file
        auto* ui = clone->GetComponent<ECSUIScreen>();
        if (!ui)
        {
            Engine::Log::Error(std::string(prefix) + tpl->Path() + ": the screen template of " + Describe(request) +
                               " has no ECSUIScreen on its root");
            // The clone is already in the scene under the root, so it must be removed or it would
            // stay there unregistered.
            Engine::Destroy(clone);
            return;
        }
        // The entity must exist before Init, which hands it to the screen.
        const Ecs::Entity entity = _world->NewEntity();
        ECSUIScreen& shown = ui->Init(*_world, entity, request.ID, request.Layer);
        UIScreen& screen = entity.Get<UIScreen>();
        screen.ID = request.ID;
        screen.Active = true;
        screen.Layer = request.Layer;
        // A checked reference, which is why Run tests it before calling Show or Hide.
        screen.Screen = Engine::PtrOf(&shown);
        shown.Show();
        entity.Get<ScreenUpdateTag>();
    }
}

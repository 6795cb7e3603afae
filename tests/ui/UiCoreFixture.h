// A UI core world for scenario tests: an overlay canvas as the screens' root, a catalogue
// filled from JSON text, an ECS root with the UI core provider and a probe group after it,
// and engine frames (input, UI events, pipeline, routines, tweens) at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ecs/Ecs.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/graphics/Screen.h"
#include "engine/routine/Routines.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "root/ecs/EcsStartup.h"
#include "ui/UICoreTypes.h"
#include "ui/core/ScreenComponents.h"
#include "ui/core/UICoreSystemsProvider.h"
#include "ui/screens/ECSUIScreen.h"

namespace UiTesting
{
    // What the probe group (after "UICore") saw in each frame.
    struct Probe
    {
        // Both lists gain one entry per frame, so back() is the latest frame.
        std::vector<int> UIUpdates;
        std::vector<int> ScreenUpdates;
    };

    // Counts the UIUpdate and ScreenUpdateTag entities still present when its group runs. It runs
    // after the UI core group, so it sees what that group left behind in the same frame.
    class ProbeSystem final : public Ecs::IRunSystem
    {
    public:
        explicit ProbeSystem(Probe& probe) : _probe(&probe) {}
        // The filters are null until this has run, and Run uses them without a check.
        void Inject(Ecs::Injector& in) override { in(_updates, _screenUpdates); }
        void Run() override
        {
            // Zero counts are stored too, which lets a test prove that a frame raised nothing.
            _probe->UIUpdates.push_back(_updates->Count());
            _probe->ScreenUpdates.push_back(_screenUpdates->Count());
        }

    private:
        Probe* _probe;
        Ecs::Filter<Ecs::Inc<UICoreECS::UIUpdate>>* _updates = nullptr;
        Ecs::Filter<Ecs::Inc<UICoreECS::ScreenUpdateTag>>* _screenUpdates = nullptr;
    };

    // Lets the ECS root take the probe as one more systems provider, passed as an asset and not as
    // a scene component. It holds a plain pointer, so the Probe must outlive the root.
    class ProbeProvider final : public Engine::ConfigAsset, public Modules::Root::ECS::ISystemsProvider
    {
    public:
        explicit ProbeProvider(Probe& probe) : _probe(&probe) {}
        // Makes a group of its own and ignores the two groups passed in; the caller owns the
        // result.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) override
        {
            auto group = std::make_unique<Ecs::Systems>(world, "Probe");
            group->Add<ProbeSystem>(*_probe);
            return group;
        }

    private:
        Probe* _probe;
    };

    // A screen root stretched over its parent with nothing else on it.
    inline std::string PlainScreen(const std::string& name)
    {
        // The name is pasted into the JSON as it is, so it must contain nothing that needs
        // escaping, such as a quote.
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "SizeDelta": [0, 0]}, {"type": "ECSUIScreen"}]})";
    }

    // Holds everything a UI scenario needs and makes it current for the length of one test. A
    // derived test adds its screens with AddScreen, calls Start once to build the ECS root, then
    // alternates Request or Click with Frame and inspects the result. Request, Find, ScreenCount
    // and Visible all go through the root's world, so they need Start to have run.
    class UiCoreTest : public ::testing::Test
    {
    protected:
        static constexpr double Dt = 1.0 / 60.0;

        UiCoreTest()
        {
            // A fixed portrait size keeps layout independent of the screen state left by other
            // tests. The old state is already in _savedScreen, since member initialisers run
            // before this body.
            Engine::Screen::Current().Resize(1080, 1920);
            Engine::Clock::SetCurrent(clock);
            Engine::Input::SetCurrent(input);
            Engine::Routines::SetCurrent(&routines);
            Engine::Tweens::SetCurrent(&tweens);
            Engine::AssetDatabase::SetCurrent(&assets);
            // The screen templates name their components by type, so the types are registered
            // before a screen can be built from JSON.
            Engine::RegisterEngineTypes(assets.Types());
            RegisterUICoreTypes(assets.Types());
            layer0->LayerID = 0;
            layer1->LayerID = 1;
            catalogue->Layers = {layer0, layer1};

            uiRoot.AddComponent<Engine::RectTransform>();
            uiRoot.AddComponent<Engine::Canvas>();
            uiRoot.AddComponent<Engine::GraphicRaycaster>();
            // The root is looked up on each frame, because it is still null when this is added;
            // frames run before Start just skip the ECS.
            runtime.MainPipeline.push_back([this] {
                if (root)
                    root->RunFrame();
            });
        }
        ~UiCoreTest() override
        {
            // Scene objects are destroyed while the services are still current; the services are
            // withdrawn after that.
            scene.DestroyAll();
            Engine::Screen::Current() = _savedScreen;
            Engine::AssetDatabase::SetCurrent(nullptr);
            Engine::Tweens::SetCurrent(nullptr);
            Engine::Routines::SetCurrent(nullptr);
            Engine::Input::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }

        // Layer 0 goes to layer0 and every other number to layer1, so only 0 and 1 make sense
        // here. Malformed JSON throws from parse, and IDs are not checked for duplicates.
        void AddScreen(int layer, int id, const std::string& json)
        {
            auto tpl = std::make_shared<Engine::ObjectTemplate>(nlohmann::json::parse(json));
            (layer == 0 ? layer0 : layer1)->Screens.push_back({id, std::move(tpl)});
        }

        // Builds the ECS root: the UI core provider, then the probe.
        void Start()
        {
            Engine::GameObject& providerObject = scene.CreateObject("UICore");
            auto& provider = providerObject.AddComponent<UICoreECS::UICoreSystemsProvider>();
            provider._uiRoot = uiRoot.Self();
            provider._screens = catalogue;
            Engine::GameObject& rootObject = scene.CreateObject("Ecs");
            // The object stays inactive while EcsStartup is added, so the startup cannot begin
            // before its provider list is set. SetActive(true) below then starts it.
            rootObject.SetActive(false);
            root = &rootObject.AddComponent<Modules::Root::ECS::EcsStartup>();
            // The order of this list matters: the probe must follow the UI core to see the current
            // frame's signals.
            root->_systemProviders = {Modules::Root::ECS::ProviderEntry::FromComponent(provider),
                                      Modules::Root::ECS::ProviderEntry::FromAsset(std::make_shared<ProbeProvider>(probe))};
            rootObject.SetActive(true);
        }

        void Frame() { runtime.Frame(Dt); }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
        }

        Ecs::World& World() { return *root->World(); }
        // Only queues the request; screens change in the next Frame. Each call makes its own
        // entity, so several requests in one run stay separate.
        void Request(int layer, int id) { World().NewEntity().Get<UICoreECS::ShowScreenTag>() = {layer, id}; }

        // The registered screen (layer, id), or nullptr.
        UICoreECS::UIScreen* Find(int layer, int id)
        {
            // A screen is registered once a request for it has run, so a catalogue entry that was
            // never requested gives nullptr.
            auto& screens = World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>();
            for (int i = 0; i < screens.Count(); ++i)
                if (auto& s = screens.Get1(i); s.Layer == layer && s.ID == id)
                    return &s;
            return nullptr;
        }
        int ScreenCount() { return World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>().Count(); }
        // The screen's object is shown (active in the hierarchy).
        bool Visible(int layer, int id)
        {
            // False also for a screen that was never created, so a test for a hidden screen should
            // check Find or ScreenCount as well.
            UICoreECS::UIScreen* s = Find(layer, id);
            return s && s->Screen && s->Screen->Owner().ActiveInHierarchy();
        }

        // A press and release at a point, each in its own frame.
        void Click(glm::vec2 at)
        {
            // Runs two frames, so after Start each click adds two entries to the probe's lists.
            input->Press(at);
            Frame();
            input->Release(at);
            Frame();
        }

        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::Input> input = std::make_shared<Engine::Input>();
        Engine::Routines routines;
        Engine::Tweens tweens;
        Engine::AssetDatabase assets;
        Engine::Runtime runtime;
        std::shared_ptr<UICoreECS::ScreenCollectionLayer> layer0 = std::make_shared<UICoreECS::ScreenCollectionLayer>();
        std::shared_ptr<UICoreECS::ScreenCollectionLayer> layer1 = std::make_shared<UICoreECS::ScreenCollectionLayer>();
        std::shared_ptr<UICoreECS::ScreensCollection> catalogue = std::make_shared<UICoreECS::ScreensCollection>();
        Probe probe;
        Engine::Scene scene{"ui"};
        // Created from scene during member initialisation, so it must stay declared after scene.
        Engine::GameObject& uiRoot = scene.CreateObject("UIRoot");
        // Not owned, and null until Start; the scene holds the component.
        Modules::Root::ECS::EcsStartup* root = nullptr;

    private:
        // Copied before the constructor resizes the screen, and written back by the destructor.
        Engine::Screen _savedScreen = Engine::Screen::Current();
    };
}

// UI pointer routing cost: raycasting a HUD-sized canvas and a full press-and-click frame.
#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace
{
    using namespace Engine;

    // A canvas with `panels` panels in a grid, each holding a button with a label.
    void BuildHud(Scene& scene, int panels)
    {
        GameObject& root = scene.CreateObject("Hud");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        for (int i = 0; i < panels; ++i)
        {
            GameObject& panel = root.CreateChild("Panel");
            auto& rect = panel.AddComponent<RectTransform>();
            rect.AnchorMin = rect.AnchorMax = {0.0f, 0.0f};
            rect.SizeDelta = {100.0f, 100.0f};
            // The 100-unit spacing equals the panel size, so neighbours touch without overlapping.
            // Ten go in a row: panel 37 is placed at (760, 360).
            rect.SetAnchoredPosition({60.0f + 100.0f * static_cast<float>(i % 10), 60.0f + 100.0f * static_cast<float>(i / 10)});
            panel.AddComponent<Image>();
            GameObject& button = panel.CreateChild("Button");
            button.AddComponent<RectTransform>().SizeDelta = {80.0f, 40.0f};
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            GameObject& label = button.CreateChild("Label");
            label.AddComponent<RectTransform>().SizeDelta = {80.0f, 40.0f};
            // The label has the same size as its button, so it is taken out of raycasting to leave
            // the button's image as the target.
            label.AddComponent<Text>().RaycastTarget = false;
        }
    }

    void BM_RaycastUI(benchmark::State& state)
    {
        Scene scene("bench");
        // The argument is the panel count: 20, 60 and 200 panels fill 2, 6 and 20 rows.
        BuildHud(scene, static_cast<int>(state.range(0)));
        EventSystem events(std::make_shared<Input>());
        float x = 0.0f;
        for (auto _ : state)
        {
            // Moves the pointer on each pass so that one spot is not measured over and over. x
            // climbs by 37 up to 1036, then restarts at 0, while y falls from 900 to 382.
            x = x > 1000.0f ? 0.0f : x + 37.0f;
            benchmark::DoNotOptimize(events.RaycastUI({x, 900.0f - x * 0.5f}));
        }
        state.SetItemsProcessed(state.iterations());
    }
    BENCHMARK(BM_RaycastUI)->Arg(20)->Arg(60)->Arg(200);

    void BM_PressAndClickFrame(benchmark::State& state)
    {
        Scene scene("bench");
        BuildHud(scene, 60);
        auto input = std::make_shared<Input>();
        // Shares the input object with the loop below, which is how the queued presses reach the
        // event system.
        EventSystem events(input);
        for (auto _ : state)
        {
            // This is the position given to the first panel. Press and release both come before
            // BeginFrame, so a single Process call covers the whole click.
            input->Press({60.0f, 60.0f});
            input->Release({60.0f, 60.0f});
            input->BeginFrame();
            events.Process();
        }
    }
    BENCHMARK(BM_PressAndClickFrame);
}

// Screens authored as templates: toolkit fields, references and callbacks read through
// the asset registry, and clones that keep their layout.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "TempAssets.h"
#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Takes a small screen written as JSON through the asset database and checks the live
        // objects that come out. The fixture writes this template to a scratch folder, loads it
        // and instantiates it into the scene. Tests then read the fields, click the button through
        // an EventSystem, or clone the result. References are paths from the template's root, so
        // the slider on Bar names its own child as Bar/Fill. Enum fields are stored as numbers.
        const char* ScreenJson = R"({
            "name": "Hud",
            "components": [
                {"type": "RectTransform"},
                {"type": "Canvas", "SortingOrder": 2, "MatchWidthOrHeight": 1, "ScreenMatchMode": 1},
                {"type": "GraphicRaycaster"}
            ],
            "children": [
                {"name": "Bar", "components": [
                    {"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
                     "SizeDelta": [-200, 40], "AnchoredPosition": [0, -100]},
                    {"type": "Image", "Tint": "#ff000080", "RaycastTarget": false},
                    {"type": "Slider", "FillRect": "Bar/Fill", "Value": 0.25}
                 ],
                 "children": [
                    {"name": "Fill", "components": [
                        {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                        {"type": "Image", "Type": 1, "FillMethod": 2, "FillAmount": 0.5}]}
                 ]},
                {"name": "Next", "components": [
                    {"type": "RectTransform", "AnchorMin": [0.5, 0], "AnchorMax": [0.5, 0], "Pivot": [0.5, 0],
                     "SizeDelta": [300, 120], "AnchoredPosition": [0, 80]},
                    {"type": "Image", "Sprite": "circle"},
                    {"type": "Button", "OnClick": [
                        {"target": "Next/Label", "method": "Text.SetText", "arg": "pressed"},
                        {"target": "Bar", "method": "Slider.SetValue", "arg": "0.75"}]}
                 ],
                 "children": [
                    {"name": "Label", "components": [
                        {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                        {"type": "Text", "Value": "Next", "FontSize": 48, "Alignment": 4, "RaycastTarget": false}]}
                 ]}
            ]
        })";

        class UITemplateTest : public UiTest
        {
        protected:
            // The file has to be written before LoadTemplate, which takes its path relative to the
            // database root. Tests assert the returned pointer before using it.
            Ptr<GameObject> Load()
            {
                assets.Write("templates/hud.json", ScreenJson);
                return assets.Database.Instantiate(assets.Database.LoadTemplate("templates/hud.json"), scene);
            }

            // The scene belongs to the base class, so it exists before this database and outlives
            // it.
            TempAssets assets;
            ScopedLogCapture log;
        };
    }

    TEST_F(UITemplateTest, AuthoredFieldsAndReferencesAreRead)
    {
        Ptr<GameObject> hud = Load();
        ASSERT_TRUE(hud);
        // The streamed Records()[0] is evaluated only when the check fails, and then there is at
        // least one record to index.
        EXPECT_TRUE(log.Records().empty()) << log.Records()[0].Message;
        const Canvas* canvas = hud->GetComponent<Canvas>();
        EXPECT_EQ(canvas->SortingOrder, 2);
        EXPECT_EQ(canvas->MatchWidthOrHeight, 1.0f);
        // The number 1 in the template must arrive as Expand. On the fixture's 1080 x 1920 screen
        // the canvas still measures 1080 x 1920.
        EXPECT_EQ(canvas->ScreenMatchMode, CanvasScreenMatch::Expand);

        const GameObject& bar = hud->GetTransform().Find("Bar")->Owner();
        const RectTransform* barRect = bar.GetComponent<RectTransform>();
        EXPECT_EQ(barRect->AnchoredPosition(), glm::vec2(0, -100));
        const UIRect r = barRect->CanvasRect();
        // The band is 1080 - 200 = 880 wide and centred, so it starts at 100. Its top is at 1920 -
        // 100 = 1820, which puts the bottom at 1780.
        ExpectNear(r.Min, {100, 1780});
        ExpectNear(r.Size, {880, 40});
        EXPECT_FALSE(bar.GetComponent<Image>()->RaycastTarget);
        // The last two hex digits of the tint are alpha: 80 is 128 of 255.
        EXPECT_NEAR(bar.GetComponent<Image>()->Tint.a, 128.0f / 255.0f, 1e-6f);

        const Slider* slider = bar.GetComponent<Slider>();
        ASSERT_TRUE(slider->FillRect);
        // Comparing addresses proves that the path was resolved to this very instance's child, not
        // merely to one with the same name.
        EXPECT_EQ(&slider->FillRect->Owner(), &hud->GetTransform().Find("Bar/Fill")->Owner());
        EXPECT_EQ(slider->Value(), 0.25f);
        // A quarter of the 880 wide bar is 220. The authored value must already have sized the
        // fill, since nothing here calls SetValue.
        EXPECT_NEAR(slider->FillRect->CanvasRect().Size.x, 220.0f, 1e-3f);  // applied when created

        const Image* fill = slider->FillRect->Owner().GetComponent<Image>();
        EXPECT_EQ(fill->Type, ImageType::Filled);
        EXPECT_EQ(fill->Method, FillMethod::Radial360);
        const Text* label = hud->GetTransform().Find("Next/Label")->Owner().GetComponent<Text>();
        EXPECT_EQ(label->Value, "Next");
        EXPECT_EQ(label->Alignment, TextAlignment::MiddleCenter);
        EXPECT_EQ(hud->GetTransform().Find("Next")->Owner().GetComponent<Image>()->Sprite, "circle");
    }

    TEST_F(UITemplateTest, AuthoredButtonClickRunsItsEntries)
    {
        Ptr<GameObject> hud = Load();
        ASSERT_TRUE(hud);
        auto input = std::make_shared<Input>();
        EventSystem events(input);
        // At this screen size one pixel is one canvas unit. The label also covers this point, but
        // it is authored with RaycastTarget false.
        const glm::vec2 onButton{540.0f, 140.0f};  // the button spans y 80..200 above the bottom centre
        input->Press(onButton);
        input->Release(onButton);
        // The press and release become visible to the EventSystem only after BeginFrame, so it
        // must run before Process. Both fall into one frame, and a single Process must still
        // produce the whole click.
        input->BeginFrame();
        events.Process();

        // Both OnClick entries have to run, not just the first. Arguments are authored as strings,
        // so "0.75" must also be converted to a number for the slider.
        EXPECT_EQ(hud->GetTransform().Find("Next/Label")->Owner().GetComponent<Text>()->Value, "pressed");
        EXPECT_EQ(hud->GetTransform().Find("Bar")->Owner().GetComponent<Slider>()->Value(), 0.75f);
        EXPECT_TRUE(log.Records().empty());
    }

    TEST_F(UITemplateTest, CloneKeepsTheLayoutAndPointsIntoTheCopy)
    {
        Ptr<GameObject> hud = Load();
        ASSERT_TRUE(hud);
        RectTransform* bar = hud->GetTransform().Find("Bar")->Owner().GetComponent<RectTransform>();
        // The clone has to copy the current layout and not reload the template: the authored x of
        // 0 becomes 30, while y stays at -100.
        bar->GetTransform().LocalPosition.x += 30.0f;  // moved in play before cloning

        Ptr<GameObject> copy = assets.Database.Clone(*hud);
        ASSERT_TRUE(copy);
        const GameObject& copiedBar = copy->GetTransform().Find("Bar")->Owner();
        EXPECT_EQ(copiedBar.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(30, -100));
        const Slider* slider = copiedBar.GetComponent<Slider>();
        // The copy's reference must lead to its own Fill. If it still pointed at the original,
        // changing the copied slider would resize the first screen's bar.
        EXPECT_EQ(&slider->FillRect->Owner(), &copy->GetTransform().Find("Bar/Fill")->Owner());
        EXPECT_TRUE(log.Records().empty()) << log.Records()[0].Message;
    }

    TEST_F(UITemplateTest, MalformedToolkitFieldIsReportedAndKeepsItsDefault)
    {
        // Pivot is text and AnchoredPosition has one number instead of two. Two bad fields in one
        // component show that reading goes on after the first error.
        assets.Write("templates/bad.json", R"({"name": "Bad", "components": [
            {"type": "RectTransform", "Pivot": "middle", "AnchoredPosition": [1]}]})");
        Ptr<GameObject> bad = assets.Database.Instantiate(assets.Database.LoadTemplate("templates/bad.json"), scene);
        // A bad field costs only that field: the object is still created, and Pivot keeps its
        // default of one half.
        ASSERT_TRUE(bad);
        const RectTransform* rect = bad->GetComponent<RectTransform>();
        EXPECT_EQ(rect->Pivot, glm::vec2(0.5f));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Pivot"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "AnchoredPosition"));
    }
}

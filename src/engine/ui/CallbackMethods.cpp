// The registry of methods authored callbacks may name, and the toolkit's own entries.
#include "engine/ui/CallbackMethods.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine
{
    namespace
    {
        // Keeps a process-wide table of methods callable by name, and turns a name and an object
        // into a callable binding. Component and object methods sit in two lists; a component
        // entry pairs a type test with a type-erased call. Find picks an entry and ties it to its
        // target, Convert reads the text argument, and the caller passes the result to the
        // binding. The first use of the table adds the built-in methods, so registrations through
        // the public methods come later and can replace them.
        struct ComponentEntry
        {
            std::string TypeName;
            std::string Method;
            CallbackArg Arg;
            std::function<bool(Component&)> Matches;
            std::function<void(Component&, const CallbackValue&)> Call;
        };
        struct ObjectEntry
        {
            std::string Method;
            CallbackArg Arg;
            std::function<void(GameObject&, const CallbackValue&)> Call;
        };
        struct Registry
        {
            std::vector<ComponentEntry> Components;
            std::vector<ObjectEntry> Objects;
        };

        // Accepts derived types too, which is how the single Graphic entry also serves Image and
        // Text.
        template <typename T>
        bool IsA(Component& c)
        {
            return dynamic_cast<T*>(&c) != nullptr;
        }

        template <typename T>
        void Add(Registry& r, const char* type, const char* method, CallbackArg arg, void (*call)(T&, const CallbackValue&))
        {
            // The static_cast holds only for a component that IsA<T> accepted, so Matches must
            // succeed before Call is used; Find keeps that order.
            r.Components.push_back({type, method, arg, &IsA<T>,
                                    [call](Component& c, const CallbackValue& a) { call(static_cast<T&>(c), a); }});
        }

        void RegisterToolkitMethods(Registry& r)
        {
            r.Objects.push_back({"SetActive", CallbackArg::Bool, [](GameObject& o, const CallbackValue& a) { o.SetActive(a.Bool); }});
            Add<Text>(r, "Text", "SetText", CallbackArg::String, [](Text& t, const CallbackValue& a) { t.Value = a.String; });
            Add<Graphic>(r, "Graphic", "SetAlpha", CallbackArg::Number,
                         [](Graphic& g, const CallbackValue& a) { g.SetAlpha(a.Number); });
            Add<Image>(r, "Image", "SetFillAmount", CallbackArg::Number,
                       [](Image& i, const CallbackValue& a) { i.FillAmount = a.Number; });
            Add<Slider>(r, "Slider", "SetValue", CallbackArg::Number, [](Slider& s, const CallbackValue& a) { s.SetValue(a.Number); });
            Add<CanvasGroup>(r, "CanvasGroup", "SetAlpha", CallbackArg::Number,
                             [](CanvasGroup& g, const CallbackValue& a) { g.Alpha = a.Number; });
            Add<Canvas>(r, "Canvas", "SetEnabled", CallbackArg::Bool, [](Canvas& c, const CallbackValue& a) { c.SetEnabled(a.Bool); });
            Add<GraphicRaycaster>(r, "GraphicRaycaster", "SetEnabled", CallbackArg::Bool,
                                  [](GraphicRaycaster& g, const CallbackValue& a) { g.SetEnabled(a.Bool); });
            Add<Button>(r, "Button", "SetInteractable", CallbackArg::Bool,
                        [](Button& b, const CallbackValue& a) { b.Interactable = a.Bool; });
            // Goes through Button::Click, so the interactable check still applies to an authored
            // click.
            Add<Button>(r, "Button", "Click", CallbackArg::None, [](Button& b, const CallbackValue&) { b.Click(); });
        }

        // Holds the toolkit's methods from the first use on.
        Registry& TheRegistry()
        {
            // Built on the first call, so registrations made during static initialisation find the
            // table ready in whatever order they run. The toolkit methods go into the local table
            // because calling TheRegistry here would re-enter this initialisation.
            static Registry registry = [] {
                Registry r;
                RegisterToolkitMethods(r);
                return r;
            }();
            return registry;
        }
    }

    void CallbackMethods::Add(const std::string& typeName, const std::string& method, CallbackArg arg,
                              std::function<bool(Component&)> matches, Method call)
    {
        auto& entries = TheRegistry().Components;
        // Keeps the pair of type and method unique. The replacement goes to the end of the list,
        // so it is searched after the other entries that match the same component.
        std::erase_if(entries, [&](const ComponentEntry& e) { return e.TypeName == typeName && e.Method == method; });
        entries.push_back({typeName, method, arg, std::move(matches), std::move(call)});
    }

    void CallbackMethods::RegisterObjectMethod(const std::string& method, CallbackArg arg,
                                               std::function<void(GameObject&, const CallbackValue&)> call)
    {
        auto& entries = TheRegistry().Objects;
        std::erase_if(entries, [&](const ObjectEntry& e) { return e.Method == method; });
        entries.push_back({method, arg, std::move(call)});
    }

    bool CallbackMethods::Find(GameObject& object, const std::string& name, Binding& out)
    {
        // Splits at the first dot: "Slider.SetValue" gives type "Slider" and method "SetValue",
        // while "SetValue" alone gives an empty type, which accepts components of any type.
        const std::size_t dot = name.find('.');
        const std::string type = dot == std::string::npos ? "" : name.substr(0, dot);
        const std::string method = dot == std::string::npos ? name : name.substr(dot + 1);
        const Registry& registry = TheRegistry();

        if (type != "GameObject")
            for (const auto& c : object.Components())
            {
                if (!c->IsAlive())
                    continue;
                for (const ComponentEntry& e : registry.Components)
                {
                    if (e.Method != method || !e.Matches(*c))
                        continue;
                    // The type may be the registered name or the component's own. On an Image,
                    // both "Graphic.SetAlpha" and "Image.SetAlpha" reach the Graphic entry.
                    if (!type.empty() && type != e.TypeName && type != c->TypeName())
                        continue;
                    // The binding copies the function and looks the target up again when called. A
                    // component destroyed after Find makes the call do nothing, and replacing the
                    // entry during the call does not destroy the running function.
                    Ptr<Component> target = PtrOf(c.get());
                    out = {e.Arg, [call = e.Call, target](const CallbackValue& a) {
                               if (Component* live = target.Get())
                                   call(*live, a);
                           }};
                    return true;
                }
            }
        // Reached when no component took the name, so a component method wins over an object
        // method for a bare name. A name with another type in front ends here without a match.
        if (type.empty() || type == "GameObject")
            for (const ObjectEntry& e : registry.Objects)
                if (e.Method == method)
                {
                    Ptr<GameObject> target = object.Self();
                    out = {e.Arg, [call = e.Call, target](const CallbackValue& a) {
                               if (GameObject* live = target.Get())
                                   call(*live, a);
                           }};
                    return true;
                }
        return false;
    }

    bool CallbackMethods::Convert(CallbackArg kind, const std::string& text, CallbackValue& out)
    {
        switch (kind)
        {
        case CallbackArg::None: return true;
        case CallbackArg::String: out.String = text; return true;
        case CallbackArg::Bool:
            // The match is exact, so "True" and "1" are refused.
            if (text != "true" && text != "false")
                return false;
            out.Bool = text == "true";
            return true;
        case CallbackArg::Number:
        {
            // For empty text strtod stops at once, which is also the end of the string, so the
            // test below would accept it as 0.
            if (text.empty())
                return false;
            char* end = nullptr;
            const double number = std::strtod(text.c_str(), &end);
            // The whole text must be used, so "0.5x" and "0.5 " fail. The finite test refuses
            // "inf" and "nan", which strtod does read.
            if (end != text.c_str() + text.size() || !std::isfinite(number))
                return false;
            out.Number = static_cast<float>(number);
            return true;
        }
        }
        return false;
    }
}

// The methods that authored callback lists may name, by component type: a small registry
// so that a screen template can say "call UpdateView on the Level object" in JSON.
#pragma once

#include <functional>
#include <string>

namespace Engine
{
    class Component;
    class GameObject;

    // What a method takes as its authored "arg" (written as text in JSON).
    enum class CallbackArg
    {
        None,    // "arg" is ignored
        Bool,    // "true" or "false"
        Number,  // a decimal number such as "0.5"
        String   // the text as it is
    };

    // An authored argument converted to the kind its method takes.
    struct CallbackValue
    {
        bool Bool = false;
        float Number = 0.0f;
        std::string String;
    };

    // The toolkit registers GameObject.SetActive(bool), Text.SetText(string),
    // Graphic.SetAlpha(number) (also as Image.SetAlpha and Text.SetAlpha),
    // Image.SetFillAmount(number), Slider.SetValue(number), CanvasGroup.SetAlpha(number),
    // Canvas.SetEnabled(bool), GraphicRaycaster.SetEnabled(bool), Button.SetInteractable(bool)
    // and Button.Click().
    class CallbackMethods
    {
    public:
        // Registers `typeName.method` for components of type T (and of types derived from it).
        // A later registration of the same pair replaces the earlier one.
        template <typename T>
        static void Register(const std::string& typeName, const std::string& method, CallbackArg arg,
                             std::function<void(T&, const CallbackValue&)> call)
        {
            Add(typeName, method, arg, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
                [call = std::move(call)](Component& c, const CallbackValue& a) { call(static_cast<T&>(c), a); });
        }
        // Registers "GameObject.method", run on the target object itself.
        static void RegisterObjectMethod(const std::string& method, CallbackArg arg,
                                         std::function<void(GameObject&, const CallbackValue&)> call);

        // A method found on an object, ready to call with its converted argument.
        struct Binding
        {
            CallbackArg Arg = CallbackArg::None;
            std::function<void(const CallbackValue&)> Call;
        };

        // Looks up "Type.Method" or a bare "Method" on the object. "GameObject.X" names an
        // object method; otherwise the first component, in component order, whose type
        // (registered name or its own TypeName) has the method; a bare name falls back to the
        // object methods. False when nothing matches.
        [[nodiscard]] static bool Find(GameObject& object, const std::string& name, Binding& out);

        // Converts authored text to the kind; false when it does not read as one.
        [[nodiscard]] static bool Convert(CallbackArg kind, const std::string& text, CallbackValue& out);

    private:
        using Method = std::function<void(Component&, const CallbackValue&)>;
        static void Add(const std::string& typeName, const std::string& method, CallbackArg arg,
                        std::function<bool(Component&)> matches, Method call);
    };
}

// Value tween handles, instantiated for the value types the scheduler offers.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/ValueNode.h"

namespace Engine
{
    // Handles that configure a tween by passing each setting to a shared value node and returning
    // themselves, so calls chain. A handle without a node still accepts these calls and changes
    // nothing.
    template <typename T>
    ValueTween<T>::ValueTween(std::shared_ptr<Detail::ValueNode<T>> node) : TweenOptions<ValueTween<T>>(std::move(node))
    {
    }

    template <typename T>
    Detail::ValueNode<T>* ValueTween<T>::Value() const
    {
        // Only Tweens builds these handles, always over a ValueNode<T>.
        return static_cast<Detail::ValueNode<T>*>(this->_node.get());
    }

    template <typename T>
    ValueTween<T>& ValueTween<T>::SetEase(Ease ease)
    {
        if (auto* node = Value())
            node->SetEase(ease);
        return *this;
    }

    template <typename T>
    ValueTween<T>& ValueTween<T>::From(const T& start)
    {
        if (auto* node = Value())
            node->From(start);
        return *this;
    }

    template <typename T>
    ValueTween<T>& ValueTween<T>::SetRelative(bool relative)
    {
        if (auto* node = Value())
            node->SetRelative(relative);
        return *this;
    }

    // The member bodies live in this source file, so other sources can link only against the types
    // instantiated here; a new value type needs its own line.
    template class ValueTween<float>;
    template class ValueTween<glm::vec2>;
    template class ValueTween<glm::vec3>;
    template class ValueTween<glm::vec4>;
}

// The view element of props: exactly the base spawn step (its view components do the rest).
#pragma once

#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Progression::EntityTemplates
{
    class PropsTemplate final : public ViewHub::ViewElement
    {
    public:
        [[nodiscard]] const char* TypeName() const override { return "PropsTemplate"; }
    };
}

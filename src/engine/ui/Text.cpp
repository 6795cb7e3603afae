// Alignment of a text block inside its rectangle.
#include "engine/ui/Text.h"

#include "engine/assets/FieldVisitor.h"

namespace Engine
{
    glm::vec2 Text::AlignmentFractions() const
    {
        const int index = static_cast<int>(Alignment);
        // An authored number outside the enum centres the block.
        if (index < 0 || index > static_cast<int>(TextAlignment::LowerRight))
            return glm::vec2(0.5f);
        // The enum runs row by row from the top, three to a row: MiddleRight is 5, so column 2
        // gives 1.0 and row 1 gives 0.5.
        const float column = static_cast<float>(index % 3) * 0.5f;
        const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;
        return {column, row};
    }

    void Text::Fields(FieldVisitor& v)
    {
        GraphicFields(v);
        v.Field("Value", Value);
        v.Field("FontSize", FontSize);
        v.Field("Alignment", Alignment);
        v.Field("Bold", Bold);
    }
}

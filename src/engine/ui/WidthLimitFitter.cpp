// The size delta that narrows the element's anchor span to its width limit.
#include "engine/ui/WidthLimitFitter.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    void WidthLimitFitter::Fit()
    {
        auto* rect = Owner().GetComponent<RectTransform>();
        if (!rect)
            return;
        const glm::vec2 size = rect->Size();
        const float span = size.x - rect->SizeDelta.x;  // what the anchors alone give
        const float width = MaxWidthRatio > 0.0f ? std::min(span, MaxWidthRatio * size.y) : span;
        rect->SizeDelta.x = std::min(width - span, 0.0f);
    }

    void WidthLimitFitter::Fields(FieldVisitor& v) { v.Field("MaxWidthRatio", MaxWidthRatio); }
}

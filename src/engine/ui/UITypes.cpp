// The toolkit's entries in the asset type registry.
#include "engine/ui/UITypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidthLimitFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine
{
    // The names are passed as literals, apart from each class's own Name constant. For
    // RectTransform, Text, Slider and WidthLimitFitter the two hold the same text, and changing
    // one does not change the other, so a rename has to touch both. A new component needs its own
    // line here to be registered.
    void RegisterUITypes(TypeRegistry& types)
    {
        types.RegisterComponent<RectTransform>("RectTransform");
        types.RegisterComponent<Canvas>("Canvas");
        types.RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
        types.RegisterComponent<CanvasGroup>("CanvasGroup");
        types.RegisterComponent<Image>("Image");
        types.RegisterComponent<Text>("Text");
        types.RegisterComponent<Slider>("Slider");
        types.RegisterComponent<Button>("Button");
        types.RegisterComponent<WidthLimitFitter>("WidthLimitFitter");
    }
}

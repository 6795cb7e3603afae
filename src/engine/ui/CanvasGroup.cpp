// Combining the canvas groups above an object.
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    // Climbs from the object's own transform to the root and folds each live, enabled group it
    // meets into one state. Alphas multiply and the two flags are ANDed, so a single false wins.
    // Groups of 0.5 and 0.4 give 0.2; with no group the state stays 1, true, true.
    CanvasGroupState GroupStateOf(const GameObject& object)
    {
        CanvasGroupState state;
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
            for (const auto& c : t->Owner().Components())
                if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->IsAlive() && group->Enabled())
                {
                    state.Alpha *= group->Alpha;
                    state.Interactable = state.Interactable && group->Interactable;
                    state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts;
                }
        return state;
    }

    void CanvasGroup::Fields(FieldVisitor& v)
    {
        v.Field("Alpha", Alpha);
        v.Field("Interactable", Interactable);
        v.Field("BlocksRaycasts", BlocksRaycasts);
    }
}

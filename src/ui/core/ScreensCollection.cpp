// Catalogue look-ups: first match wins, at both levels.
#include "ui/core/ScreensCollection.h"

namespace UICoreECS
{
    // Finds templates in two steps: the catalogue picks a layer, which then searches its own
    // entries. An entry without a template gives null, just like an unknown ID.
    std::shared_ptr<Engine::ObjectTemplate> ScreenCollectionLayer::GetScreen(int id) const
    {
        for (const ScreenIDEntry& entry : Screens)
            if (entry.ID == id)
                return entry.Screen;
        return nullptr;
    }

    std::shared_ptr<Engine::ObjectTemplate> ScreensCollection::GetScreen(int id, int layer) const
    {
        // Empty slots in the list are skipped.
        for (const auto& entry : Layers)
            if (entry && entry->LayerID == layer)
                return entry->GetScreen(id);
        return nullptr;
    }
}

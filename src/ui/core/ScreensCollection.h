// The screen catalogue: layers of screen templates, looked up by (ID, layer).
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/core/ScreenCollectionLayer.h"

namespace UICoreECS
{
    class ScreensCollection final : public Engine::ConfigAsset
    {
    public:
        std::vector<std::shared_ptr<ScreenCollectionLayer>> Layers;

        // Asks the first layer whose LayerID matches (later ones with that ID are never read);
        // nullptr when no layer matches or the layer has no such screen.
        [[nodiscard]] std::shared_ptr<Engine::ObjectTemplate> GetScreen(int id, int layer) const;

        void Fields(Engine::FieldVisitor& v) { v.Field("Layers", Layers); }
    };
}

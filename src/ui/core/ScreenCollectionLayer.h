// One layer of the screen catalogue: screen IDs mapped to screen templates.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"

namespace UICoreECS
{
    struct ScreenIDEntry
    {
        int ID = 0;
        // A template whose root carries an ECSUIScreen.
        std::shared_ptr<Engine::ObjectTemplate> Screen;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("ID", ID);
            v.Field("Screen", Screen);
        }
    };

    class ScreenCollectionLayer final : public Engine::ConfigAsset
    {
    public:
        int LayerID = 0;
        std::vector<ScreenIDEntry> Screens;

        // The template of the first entry with this ID; nullptr when none has it.
        [[nodiscard]] std::shared_ptr<Engine::ObjectTemplate> GetScreen(int id) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("LayerID", LayerID);
            v.Field("Screens", Screens);
        }
    };
}

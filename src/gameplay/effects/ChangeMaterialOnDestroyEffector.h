// Turns the material of everything destroyed mid grey.
#pragma once

#include "ecs/Ecs.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Material.h"
#include "gameplay/progression/DestroySignal.h"
#include "view/hub/References.h"

namespace Modules::Vardok::Houses::Systems
{
    class ChangeMaterialOnDestroyEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Utils::ObjectMaterial, Vardok::Components::DestroySignal>>* _signal = nullptr;

    public:
        static constexpr Engine::Color DestroyedColor{0.5f, 0.5f, 0.5f, 1.0f};

        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
            {
                const Utils::ObjectMaterial& material = _signal->Get1(i);
                // The material belongs to its renderer: touch it only while that lives.
                if (material.Owner && material.Material)
                    material.Material->SetColor(Engine::Material::MainColorProperty, DestroyedColor);
            }
        }
    };
}

// Binding happens at the first frame step after an ECS root is running, between pipeline runs,
// so the whole next run sees the level's entities, the announcement and the state entry.
#include "levels/sandbox/SandboxLevel.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/states/StateFactory.h"
#include "gameplay/unit/LevelEntityTag.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "root/ecs/EcsStartup.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Sandbox
{
    void SandboxLevel::Update()
    {
        if (_bound)
        {
            // Seen by exactly one pipeline run.
            _announcement.Destroy();
            Owner().DestroyComponent(*this);
            return;
        }
        const auto& roots = Root::ECS::EcsStartup::Running();
        if (roots.empty() || !roots.front()->World())
            return;
        Ecs::World& world = *roots.front()->World();

        // Collected first: spawning removes each element from its object.
        std::vector<Engine::Ptr<ViewHub::ViewElement>> elements;
        for (const auto& root : Owner().OwnerScene().RootObjects())
        {
            std::vector<ViewHub::ViewElement*> found;
            if (root)
                root->GetComponentsInChildren(found);
            for (auto* element : found)
                elements.push_back(Engine::PtrOf(element));
        }
        for (auto& element : elements)
        {
            if (!element)
                continue;
            Ecs::Entity entity = world.NewEntity();
            entity.Get<LevelSpawner::LevelEntityTag>();
            element->Spawn(entity, world);
        }
        _announcement = world.NewEntity();
        _announcement.Get<LevelSpawner::LevelSpawnedSignal>();
        if (_enterPlay)
            EventGroup::StateFactory::CreateState<EventGroup::GamePlayState>(world);
        _bound = true;
    }
}

// Binding happens at the first frame step after an ECS root is running, between pipeline runs,
// so the whole next run sees the level's entities, the announcement and the state entry.
#include "app/sandbox/SandboxLevel.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "flow/states/StateFactory.h"
#include "levels/spawner/LevelEntityTag.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "root/ecs/EcsStartup.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Sandbox
{
    namespace
    {
        using Requests = Ecs::Filter<Ecs::Inc<LevelSpawner::SpawnLevelSignal>>;

        // Serves (destroys) every pending level request; true when there was one.
        bool TakeRequests(Ecs::World& world)
        {
            auto& requests = world.GetFilter<Requests>();
            const bool any = !requests.IsEmpty();
            for (int i = requests.Count() - 1; i >= 0; --i)
                requests.GetEntity(i).Destroy();
            return any;
        }
    }

    void SandboxLevel::Update()
    {
        const auto& roots = Root::ECS::EcsStartup::Running();
        if (roots.empty() || !roots.front()->World() || _reloading)
            return;
        Ecs::World& world = *roots.front()->World();
        if (!_bound)
        {
            TakeRequests(world);  // the first request is for this very level
            Bind(world);
            return;
        }
        // Seen by exactly one pipeline run.
        _announcement.Destroy();
        if (TakeRequests(world))
        {
            _reloading = true;
            const Engine::Scene& scene = Owner().OwnerScene();
            Engine::SceneManager::Current().LoadScene(scene.Path().empty() ? scene.Name() : scene.Path());
        }
    }

    void SandboxLevel::Bind(Ecs::World& world)
    {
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

// The previous level goes in the frame the next one arrives.
#include "levels/spawner/SpawnedLevelCleanupSystem.h"

#include <cstddef>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Modules::LevelSpawner
{
    namespace
    {
        std::size_t CountBelow(const Engine::Transform& transform)
        {
            std::size_t count = 1;
            for (const Engine::Transform* child : transform.Children())
                count += CountBelow(*child);
            return count;
        }

        std::size_t CountObjects(const Engine::Scene& scene)
        {
            std::size_t count = 0;
            for (const Engine::Ptr<Engine::GameObject>& root : scene.RootObjects())
                if (root)
                    count += CountBelow(root->GetTransform());
            return count;
        }
    }

    std::size_t SpawnedLevelCleanupSystem::SceneObjectCount()
    {
        const Engine::SceneManager& scenes = Engine::SceneManager::Current();
        std::size_t count = CountObjects(scenes.PersistentScene());
        for (int i = 0; i < scenes.SceneCount(); ++i)
            count += CountObjects(scenes.GetSceneAt(i));
        return count;
    }

    void SpawnedLevelCleanupSystem::Run()
    {
        if (_signal->IsEmpty())
            return;
        for (int i : *_prevEntities)
            _prevEntities->GetEntity(i).Destroy();
        for (int i : *_prevLevel)
        {
            if (TemplateLoadOperation* load = _prevLevel->Get1(i).Handle.get())
                load->Release();
            _prevLevel->GetEntity(i).Destroy();
        }
        // Templates and configs only the old level held are freed here; memory is managed
        // without a collector, so there is no garbage-collection step to ask for.
        Engine::AssetDatabase::Current().ReleaseUnused();
        // What is left once the old level has gone: the same at every return to a level,
        // or something outlives the levels it belongs to.
        if (Engine::Trace::IsOpen())
            Engine::Trace::Event("level_loaded", {{"entities", _world->LiveEntityCount()}, {"objects", SceneObjectCount()}});
    }
}

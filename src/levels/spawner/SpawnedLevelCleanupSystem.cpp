// The previous level goes in the frame the next one arrives.
#include "levels/spawner/SpawnedLevelCleanupSystem.h"

#include "engine/assets/AssetDatabase.h"

namespace Modules::LevelSpawner
{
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
    }
}

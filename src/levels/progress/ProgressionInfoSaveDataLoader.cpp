// Loading the level number at object creation.
#include "levels/progress/ProgressionInfoSaveDataLoader.h"

#include "engine/scene/GameObject.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::PlayerLevel
{
    void ProgressionInfoSaveDataLoader::Created()
    {
        // Loading comes before the switch because two of its cases give up this component; after
        // either call the method just leaves and touches no member.
        ProgressionInfo::Load();
        switch (_afterLoad)
        {
        case AfterLoadAction::RemoveSceneObject:
            Engine::Destroy(Owner().Self());
            break;
        case AfterLoadAction::RemoveComponent:
            Owner().DestroyComponent(*this);
            break;
        case AfterLoadAction::DoNothing:
            break;
        }
    }
}

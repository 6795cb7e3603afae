// Path resolution for references inside a template, a scene or a clone.
#include "engine/assets/RefScope.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine
{
    GameObject* RefScope::Resolve(const std::string& path) const
    {
        if (ScopeKind == Kind::Scene)
            return Roots ? Roots->Find(path) : nullptr;
        if (!Root)
            return nullptr;
        Transform* t = Root->GetTransform().Find(path);
        return t ? &t->Owner() : nullptr;
    }
}

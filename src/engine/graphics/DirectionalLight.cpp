// Directional light registry.
#include "engine/graphics/DirectionalLight.h"

#include <algorithm>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Keeps one process-wide list of raw light pointers, ordered by when each light was last
        // enabled, and picks the scene's light from it. Enabling appends, disabling or destruction
        // removes, and Main() returns the first entry that is active and enabled, or null when
        // there is none.
        std::vector<DirectionalLight*>& Registered()
        {
            static std::vector<DirectionalLight*> lights;
            return lights;
        }
    }

    DirectionalLight::~DirectionalLight()
    {
        std::erase(Registered(), this);
    }

    void DirectionalLight::OnEnable()
    {
        // Erasing first keeps one entry per light; a light enabled again moves behind the others.
        std::erase(Registered(), this);
        Registered().push_back(this);
    }

    void DirectionalLight::OnDisable()
    {
        std::erase(Registered(), this);
    }

    void DirectionalLight::Fields(FieldVisitor& v)
    {
        v.Field("lightColor", LightColor);
        v.Field("intensity", Intensity);
        v.Field("ambientColor", AmbientColor);
    }

    glm::vec3 DirectionalLight::Direction() const
    {
        return glm::normalize(GetTransform().Forward());
    }

    DirectionalLight* DirectionalLight::Main()
    {
        for (DirectionalLight* light : Registered())
            if (light->IsActiveAndEnabled())
                return light;
        return nullptr;
    }
}

// Crowd creation at the start of play.
#include "gameplay/crowd/CrowdSpawner.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "gameplay/crowd/CrowdUnitTemplate.h"

namespace Modules::Vardok::Crowd::Systems
{
    namespace
    {
        // The authored rotation of the template's root: Euler degrees [x, y, z] or a
        // quaternion [x, y, z, w], as templates write it; identity when absent.
        glm::quat RootRotation(const Engine::ObjectTemplate& tpl)
        {
            const nlohmann::json& root = tpl.Json();
            if (!root.is_object())
                return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            const auto it = root.find("rotation");
            if (it == root.end() || !it->is_array())
                return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            // An entry that is not a number counts as 0, so [0, "a", 90] is read as 0, 0, 90.
            const auto number = [&](std::size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
            if (it->size() == 3)
                return Engine::EulerToQuat({number(0), number(1), number(2)});
            // The glm constructor takes w first while the template writes it last, hence index 3
            // in front. Normalizing turns [0, 0, 0, 2] into the identity rotation.
            if (it->size() == 4)
                return glm::normalize(glm::quat(number(3), number(0), number(1), number(2)));
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
    }

    CrowdSpawner::CrowdSpawner(std::shared_ptr<Data::CrowdConfig> crowdConfig) : _crowdConfig(std::move(crowdConfig))
    {
        // Reported once here; Run then returns early without logging it again.
        if (!_crowdConfig)
            Engine::Log::Error("CrowdSpawner: no CrowdConfig; no crowd will be made");
    }

    // Checks the signal, config and template before touching the scene, then makes each unit in
    // two steps: a copy of the template at a random navigation mesh point, and a Spawn call that
    // ties the copy to a fresh entity.
    void CrowdSpawner::Run()
    {
        if (_signal->IsEmpty() || !_crowdConfig)
            return;
        const std::shared_ptr<Engine::ObjectTemplate>& tpl = _crowdConfig->CrowdUnitTemplateRef;
        if (!tpl)
        {
            Engine::Log::Error("CrowdSpawner: \"" + _crowdConfig->Path() + "\": /CrowdUnitTemplateRef is not set; no crowd is made");
            return;
        }
        // Instantiate is given an explicit rotation, so the template's own is read and passed on;
        // once is enough, as all copies share it.
        const glm::quat rotation = RootRotation(*tpl);
        Engine::Scene& scene = Engine::SceneManager::Current().ActiveScene();
        for (int n : *_navmesh)
        {
            const Vardok::Components::NavMeshData& navmesh = _navmesh->Get1(n);
            // The count applies to each navigation mesh entity: 100 units and two meshes make 200.
            // Zero makes none.
            for (int i = 0; i < _crowdConfig->NumberOfUnit; ++i)
            {
                const glm::vec3 position = navmesh.GetRandomNavMeshLocation();
                Engine::Ptr<Engine::GameObject> copy = Engine::AssetDatabase::Current().Instantiate(tpl, scene, position, rotation);
                // A failed copy ends the whole run, not just this unit; units already spawned
                // stay.
                if (!copy)
                    return;
                auto* element = copy->GetComponent<EntityTemplates::CrowdUnitTemplate>();
                if (!element)
                {
                    Engine::Log::Error("CrowdSpawner: template \"" + tpl->Path() + "\" has no CrowdUnitTemplate at its root; no crowd is made");
                    // The copy is already in the scene, so it is destroyed before leaving. The
                    // loop stops at the first one because every copy comes from the same template.
                    Engine::Destroy(copy);
                    return;
                }
                element->Spawn(_world->NewEntity(), *_world);
            }
        }
    }
}

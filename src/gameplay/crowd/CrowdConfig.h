// Tuning of the crowd: the template copied for each crowd unit, how many there are, when
// they flee and how their agents move.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"

namespace Modules::Vardok::Crowd::Data
{
    class CrowdConfig final : public Engine::ConfigAsset
    {
    public:
        // A template whose root carries a CrowdUnitTemplate.
        std::shared_ptr<Engine::ObjectTemplate> CrowdUnitTemplateRef;
        // A bound on authored counts: each unit is an object and an agent, and 2,000 already
        // slow play to about half speed (the stress sandbox has 500).
        static constexpr int MaxUnits = 2000;
        int NumberOfUnit = 0;               // crowd units created when play starts
        float RunAwayRange = 0.0f;          // closer than this to a fighting unit: flee
        float ChangeTargetEverySec = 0.0f;  // longest time one wandering destination is kept
        float MoveSpeed = 0.0f;
        float MoveAcceleration = 0.0f;
        float RotationSpeed = 0.0f;  // degrees per second

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("CrowdUnitTemplateRef", CrowdUnitTemplateRef);
            v.BoundedField("NumberOfUnit", NumberOfUnit, 0, MaxUnits);
            v.Field("RunAwayRange", RunAwayRange);
            v.Field("ChangeTargetEverySec", ChangeTargetEverySec);
            v.Field("MoveSpeed", MoveSpeed);
            v.Field("MoveAcceleration", MoveAcceleration);
            v.Field("RotationSpeed", RotationSpeed);
        }
    };
}

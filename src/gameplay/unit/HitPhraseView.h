// The entity-side handle of the hit-phrase pop-up, declared here so that the strike
// resolution can show the "get bigger" phrase without depending on the HUD. The HUD's
// HitPhraseUI implements IHitPhrase and puts a HitPhraseView on its screen entity.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Ptr.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class IHitPhrase
    {
    public:
        virtual ~IHitPhrase() = default;
        // Shows the phrase for `streak` (below 1: the "get bigger" phrase) at a world position.
        virtual void Hitted(const glm::vec3& position, int streak) = 0;
    };

    struct HitPhraseView
    {
        // A Ptr<HitPhraseUI> converts to this when HitPhraseUI derives from IHitPhrase.
        Engine::Ptr<IHitPhrase> View;
    };
}

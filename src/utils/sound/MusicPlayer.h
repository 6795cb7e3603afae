// Starts the named music loop when its scene starts and stops it when the object goes. The
// sound switch mutes it through the device, so it keeps its place while off.
#pragma once

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Audio.h"
#include "engine/scene/Component.h"

namespace Modules::SoundService
{
    class MusicPlayer final : public Engine::Component
    {
    public:
        std::string _music;

        void Start() override
        {
            if (!_music.empty())
                Engine::IAudio::Current().PlayMusic(_music);
        }
        void Destroyed() override
        {
            if (!_music.empty() && Engine::IAudio::Current().Music() == _music)
                Engine::IAudio::Current().StopMusic();
        }

        void Fields(Engine::FieldVisitor& v) { v.Field("_music", _music); }
        [[nodiscard]] const char* TypeName() const override { return "MusicPlayer"; }
    };
}

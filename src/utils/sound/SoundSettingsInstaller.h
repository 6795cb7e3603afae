// Puts the loaded sound switch into the container it installs.
#pragma once

#include <memory>

#include "root/container/Installers.h"
#include "utils/sound/SoundSettings.h"

namespace Modules::SoundService::Installers
{
    class SoundSettingsInstaller final : public Root::ContainerComponentModel::ASOInstaller
    {
    public:
        void Install(Root::ContainerComponentModel::IContainer& container) override
        {
            container.Bind(std::make_shared<SoundSettings>());
        }
    };
}

// Puts the loaded haptics switch into the container it installs.
#pragma once

#include <memory>

#include "root/container/Installers.h"
#include "utils/vibro/VibroSettings.h"

namespace Modules::VibroService::Installers
{
    class VibroSettingsInstaller final : public Root::ContainerComponentModel::ASOInstaller
    {
    public:
        void Install(Root::ContainerComponentModel::IContainer& container) override
        {
            container.Bind(std::make_shared<VibroSettings>());
        }
    };
}

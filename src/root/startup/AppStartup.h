// Loads the game scene (build index 1) once, 0.89 s of game time after start-up.
// Listed among the application container's installers; it binds nothing.
#pragma once

#include "root/container/Installers.h"

namespace Modules::App
{
    class AppStartup final : public Root::ContainerComponentModel::AMonoInstaller
    {
    public:
        static constexpr float LoadDelay = 0.89f;

        void Install(Root::ContainerComponentModel::IContainer&) override {}
        void Start() override;
        // Schedules LoadGame once; later calls do nothing.
        void InitCallback();
        void LoadGame();
        const char* TypeName() const override { return "AppStartup"; }

        [[nodiscard]] bool LoadStarted() const { return _loadStarted; }

    private:
        bool _loadStarted = false;
    };

    // Asks for the authored frame rate without vertical sync, then removes itself.
    class FPSLocker final : public Engine::Component
    {
    public:
        int _targetFPS = 60;
        void Created() override;
        const char* TypeName() const override { return "FPSLocker"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_targetFPS", _targetFPS); }
    };
}

// The asset reader over every asset kind: the input is one asset file beside the shipped
// assets (so it may reference them); it is read as a config, else as a template (levels,
// units, screens) and instantiated, else as a scene and populated, with every engine and game
// type registered, then torn down.
#include <memory>

#include "FuzzSupport.h"
#include "app/Game.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/Scene.h"

namespace
{
    const char* const InputPath = "fuzz/input.json";

    std::filesystem::path AssetsRoot() { return Fuzz::ScratchFolder() / "assets"; }

    // The game's services over an assets root that holds the shipped folders and the input.
    App::Game& Services()
    {
        static App::Game* game = [] {
            Engine::Log::SetConsoleEnabled(false);
            std::filesystem::create_directories(AssetsRoot() / "fuzz");
            for (const auto& entry : std::filesystem::directory_iterator(VARDOK_ASSETS_DIR))
                std::filesystem::create_directory_symlink(entry.path(), AssetsRoot() / entry.path().filename());
            App::Options options;
            options.Headless = true;
            options.AssetsFolder = AssetsRoot().string();
            options.PrefsFolder = (Fuzz::ScratchFolder() / "prefs").string();
            return new App::Game(options);  // lives as long as the process
        }();
        return *game;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Services();
    Fuzz::WriteFile(AssetsRoot() / InputPath, data, size);
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Current();
    auto scene = std::make_unique<Engine::Scene>("fuzz");
    if (!assets.LoadConfig(InputPath))
    {
        if (std::shared_ptr<Engine::ObjectTemplate> tpl = assets.LoadTemplate(InputPath))
            assets.Instantiate(tpl, *scene);
        else if (std::shared_ptr<Engine::SceneAsset> asset = assets.LoadScene(InputPath))
            assets.Populate(*asset, *scene);
    }
    {
        Engine::HookScope hooks;
        scene.reset();
    }
    assets.ReleaseUnused();
    return 0;
}

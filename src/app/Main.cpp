// The vardok executable: parses the command line, boots the game and runs it headless
// (fixed frame delta) or in a window (real frame delta, or the fixed one when --dt is given).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/bot/Autoplayer.h"
#include "app/Options.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "render/Renderer.h"
#include "render/SdlAudio.h"
#include "render/Window.h"

namespace
{
    // Saves the store the options name again and again, each save a new generation of the
    // same keys, so that a crash test can kill the process in the middle of any save.
    int RunSaveLoop(const App::Options& o)
    {
        Engine::PreferenceStore store(o.PrefsFolder.empty() ? Engine::PreferenceStore::DefaultFolder()
                                                            : std::filesystem::path(o.PrefsFolder));
        constexpr int Keys = 16;
        int generation = store.GetInt("save_loop_0", 0);
        for (long n = 0; n < *o.SaveLoop; ++n)
        {
            ++generation;
            for (int k = 0; k < Keys; ++k)
                store.SetInt("save_loop_" + std::to_string(k), generation);
            store.Save();
        }
        return 0;
    }

    // Headless runs keep the portrait reference screen unless --window names another.
    void SizeHeadlessScreen(const App::Options& o)
    {
        if (!o.WindowGiven)
            return;
        Engine::Screen& screen = Engine::Screen::Current();
        screen.Resize(o.WindowWidth, o.WindowHeight);
        screen.Orientation = o.WindowHeight >= o.WindowWidth ? Engine::ScreenOrientation::Portrait
                                                             : Engine::ScreenOrientation::LandscapeLeft;
    }

    std::unique_ptr<App::Bot::Autoplayer> MakeBot(const App::Options& o)
    {
        if (!o.Autoplay)
            return nullptr;
        App::Bot::BotSettings settings;
        settings.Skill = o.BotSkill;
        settings.Seed = o.Seed.value_or(1);
        return std::make_unique<App::Bot::Autoplayer>(settings, std::make_shared<App::Bot::EngineInputSink>());
    }

    // The bot's pointer events go in between frames, where a window's events go.
    bool BotStep(App::Bot::Autoplayer* bot, const App::Options& o)
    {
        if (!bot)
            return true;
        bot->Step(Engine::Clock::Current().TimeAsDouble());
        return o.BotRounds <= 0 || bot->RoundsPlayed() < o.BotRounds;
    }

    void ReportBot(const App::Bot::Autoplayer* bot)
    {
        if (bot)
            Engine::Log::Info("Autoplay: " + std::to_string(bot->RoundsPlayed()) + " rounds played, " +
                              std::to_string(bot->RoundsWon()) + " won");
    }

    volatile std::sig_atomic_t stopRequested = 0;
    extern "C" void RequestStop(int) { stopRequested = 1; }

    int RunHeadless(App::Game& game, const App::Options& o, App::Bot::Autoplayer* bot)
    {
        // Interrupting a headless run ends it after the current frame, with a normal shutdown
        // (long bot runs and soaks are stopped this way).
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        const long frames = App::FrameBudget(o);
        for (long i = 0;
             i < frames && !stopRequested && !Engine::Application::Current().QuitRequested() && BotStep(bot, o); ++i)
            game.Frame(o.FrameDelta);
        ReportBot(bot);
        return 0;
    }

    std::vector<const Engine::Scene*> LoadedScenes()
    {
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        std::vector<const Engine::Scene*> out{&scenes.PersistentScene()};
        for (int i = 0; i < scenes.SceneCount(); ++i)
            out.push_back(&scenes.GetSceneAt(i));
        return out;
    }

    // Real sound for a windowed run; a machine without an output device plays on silently.
    void OpenAudio()
    {
        const auto library = Engine::AssetDatabase::Current().LoadConfig<Engine::SoundLibrary>(App::SoundLibraryPath);
        if (!library)
            return;  // the loader has named the file
        try
        {
            Engine::IAudio::SetCurrent(std::make_shared<Render::SdlAudio>(*library));
        }
        catch (const std::runtime_error& error)
        {
            Engine::Log::Info(std::string("App: no sound (") + error.what() + ")");
        }
    }

    int RunWindowed(App::Game& game, const App::Options& o, App::Bot::Autoplayer* bot)
    {
        Render::WindowOptions windowOptions;
        windowOptions.Width = o.WindowWidth;
        windowOptions.Height = o.WindowHeight;
        windowOptions.VSync = false;  // the game paces itself at its target frame rate
        Render::Window window(windowOptions);
        Render::Renderer renderer(window);
        Engine::Clock& clock = Engine::Clock::Current();
        // A scripted run or the bot owns the pointer: the mouse, touch and direction keys go to
        // a scratch input, so that a stray motion cannot make the replay differ from the
        // headless one or fight the bot's finger.
        Engine::Input ignoredPointer;
        Engine::Input& pointer = o.InputFile.empty() && !o.Autoplay ? Engine::Input::Current() : ignoredPointer;
        bool screenshotTaken = false;
        auto last = std::chrono::steady_clock::now();
        long frames = 0;
        double busySeconds = 0;  // game frame plus drawing, without the pacing sleep
        int drawCalls = 0;
        while (!window.QuitRequested() && !Engine::Application::Current().QuitRequested())
        {
            window.PollEvents(pointer, Engine::Screen::Current());
            if (!BotStep(bot, o))
                break;
            const auto now = std::chrono::steady_clock::now();
            const double delta = o.FixedDelta ? o.FrameDelta : std::chrono::duration<double>(now - last).count();
            last = now;
            game.Frame(delta);
            drawCalls = renderer.Draw(LoadedScenes()).DrawCalls;
            if (o.ScreenshotAt && !screenshotTaken && clock.UnscaledTime() >= *o.ScreenshotAt)
            {
                screenshotTaken = true;
                if (!renderer.SaveScreenshot(o.ScreenshotFile))
                    Engine::Log::Error("App: cannot save the screenshot " + o.ScreenshotFile);
            }
            window.Present();
            ++frames;
            busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
            if (o.Frames && frames >= *o.Frames)
                break;
            if (o.Seconds && (o.FixedDelta ? frames >= FrameBudget(o) : clock.UnscaledTime() >= *o.Seconds))
                break;
            if (o.ExitAfter && clock.UnscaledTime() >= *o.ExitAfter)
                break;
            const int fps = clock.TargetFrameRate() > 0 ? clock.TargetFrameRate() : 60;
            const auto frameEnd = now + std::chrono::duration<double>(1.0 / fps);
            std::this_thread::sleep_until(frameEnd);
        }
        if (frames > 0)
            Engine::Log::Info("App: " + std::to_string(frames) + " frames, " +
                              std::to_string(busySeconds * 1000.0 / static_cast<double>(frames)) +
                              " ms of work a frame, " + std::to_string(drawCalls) + " draw calls in the last");
        ReportBot(bot);
        return 0;
    }
}

int main(int argc, char** argv)
{
    const App::ParseResult parsed = App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty())
    {
        std::cerr << "vardok: " << parsed.Error << "\n" << App::Usage();
        return 2;
    }
    const App::Options& options = parsed.Values;
    if (options.Help)
    {
        std::cout << App::Usage();
        return 0;
    }
    // A file-size limit would otherwise end the process at the first write past it; ignored,
    // the write fails like a full disk, the preference store reports it and play goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    if (options.SaveLoop)
        return RunSaveLoop(options);
    try
    {
        if (options.Headless)
            SizeHeadlessScreen(options);
        App::Game game(options);
        // Before the boot, so that the sound switch loaded with the first scene mutes this device.
        if (!options.Headless)
            OpenAudio();
        if (!game.Boot())
            return 1;
        const auto bot = MakeBot(options);
        if (options.Headless)
            return RunHeadless(game, options, bot.get());
        try
        {
            return RunWindowed(game, options, bot.get());
        }
        catch (const std::runtime_error& error)
        {
            // No display (or no GL ES 3 context): play on headless so the run still means something.
            Engine::Log::Warning(std::string("App: no window (") + error.what() + "); running headless");
            SizeHeadlessScreen(options);
            return RunHeadless(game, options, bot.get());
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "vardok: fatal: " << error.what() << "\n";
        return 1;
    }
}

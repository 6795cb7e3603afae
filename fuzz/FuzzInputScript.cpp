// The input-script loader, and feeding what it read: the input is the --input file.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"

// Writes the input to a scratch file, loads it as a script and plays it frame by frame into a
// local input and screen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        Engine::Log::SetConsoleEnabled(false);
        return Fuzz::ScratchFolder() / "input.json";
    }();
    Fuzz::WriteFile(file, data, size);
    Engine::InputScript script = Engine::InputScript::Load(file.string());
    Engine::Input input;
    Engine::Screen screen;
    // Stops after 20 simulated seconds, about 1200 frames, however late the script's last entry
    // is.
    for (double time = 0.0; !script.Finished() && time < 20.0; time += 1.0 / 60.0)
    {
        script.Feed(time, input, screen);
        input.BeginFrame();
    }
    // A time far past the cap also feeds late entries.
    script.Feed(1.0e9, input, screen);
    return 0;
}

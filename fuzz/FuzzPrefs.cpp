// The preference store's loader (and a save after it): the input is the prefs.json it finds.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        Engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(Fuzz::ScratchFolder() / "prefs");
        return Fuzz::ScratchFolder() / "prefs";
    }();
    Fuzz::WriteFile(folder / Engine::PreferenceStore::FileName, data, size);
    {
        Engine::PreferenceStore store(folder);
        store.SetInt("ls_current_level", store.GetInt("ls_current_level") + 1);
        store.Save();
    }
    // Files moved aside would pile up over millions of runs.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != Engine::PreferenceStore::FileName)
            std::filesystem::remove_all(entry.path());
    return 0;
}

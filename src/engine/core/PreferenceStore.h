// The preference store: integers under string keys, kept as a JSON object in one file
// that a save replaces atomically, so a crash at any moment leaves the old or the new set.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
    class PreferenceStore
    {
    public:
        static constexpr const char* FileName = "prefs.json";

        // A store held in memory only: Save keeps nothing on disk and succeeds.
        PreferenceStore() = default;
        // The store in `folder`/prefs.json, loaded now. A missing file gives an empty store; a
        // corrupt or unreadable one is moved aside (prefs.json.corrupt-<time>) with an error
        // logged, and the store starts empty. The folder is created on the first save.
        explicit PreferenceStore(std::filesystem::path folder);

        [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
        void SetInt(const std::string& key, int value);
        [[nodiscard]] bool HasKey(const std::string& key) const;
        void DeleteKey(const std::string& key);
        void DeleteAll();

        // Writes every value to disk now: a temporary file beside the store is written and
        // synced, renamed over the store and the folder synced. On failure an error naming
        // the file is logged (once while saves keep failing; the next success is logged as
        // info), the previous file stays as it was, the values stay in memory and false is
        // returned.
        // @warning Keys are written as UTF-8; invalid byte sequences are saved as U+FFFD.
        bool Save();

        // Empty for an in-memory store.
        [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }
        [[nodiscard]] const std::map<std::string, int>& Values() const { return _values; }

        // $XDG_DATA_HOME/vardok when that is an absolute path, else ~/.local/share/vardok.
        [[nodiscard]] static std::filesystem::path DefaultFolder();

        // The store game code reads as an engine global; in memory until the app installs
        // one on disk.
        [[nodiscard]] static PreferenceStore& Current();
        // @warning A null store puts back a fresh in-memory one.
        static void SetCurrent(std::shared_ptr<PreferenceStore> store);

    private:
        void Load();
        void MoveAside(const std::string& reason);

        std::map<std::string, int> _values;
        std::filesystem::path _folder;
        std::filesystem::path _file;
        bool _saveFailing = false;
    };
}

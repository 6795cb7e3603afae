// Preference store loading, crash-safe saving and the process-wide current store.
#include "engine/core/PreferenceStore.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        std::string Quote(const std::filesystem::path& path)
        {
            // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
            std::string out(1, '\'');
            out += path.string();
            out += '\'';
            return out;
        }

        // Reads errno, so it must be called before another system call can overwrite the value.
        std::string SystemError() { return std::strerror(errno); }

        // Writes all of `text`, retrying short writes and interruptions.
        bool WriteAll(int fd, const std::string& text)
        {
            // Bytes written so far. If 60 of 100 are taken, the next call starts at offset 60 with
            // 40 left; an interrupted call wrote nothing, so the same range is tried again.
            size_t done = 0;
            while (done < text.size())
            {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n < 0)
                {
                    if (errno == EINTR)
                        continue;
                    // errno is left as write set it, for the caller's message.
                    return false;
                }
                done += static_cast<size_t>(n);
            }
            return true;
        }

        // Syncs the folder so that the rename itself survives a power loss. File systems that
        // cannot sync a folder (EINVAL) give their best already.
        bool SyncFolder(const std::filesystem::path& folder)
        {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
            ::close(fd);
            return ok;
        }

        // Gives the value as an int, or nothing for other types, fractions such as 3.0 and numbers
        // out of range: 2147483647 passes, 2147483648 does not.
        std::optional<int> AsInt(const nlohmann::json& value)
        {
            constexpr int64_t Low = std::numeric_limits<int>::min();
            constexpr int64_t High = std::numeric_limits<int>::max();
            // Tested first because is_number_integer is also true for unsigned values. Read as
            // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
            if (value.is_number_unsigned())
            {
                const auto v = value.get<uint64_t>();
                return v <= uint64_t(High) ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
            }
            if (value.is_number_integer())
            {
                const auto v = value.get<int64_t>();
                return v >= Low && v <= High ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
            }
            return std::nullopt;
        }

        // Holds the current store. It starts as an in-memory one and is not null after SetCurrent
        // either, so Current can dereference it unchecked.
        std::shared_ptr<PreferenceStore>& CurrentSlot()
        {
            static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
            return store;
        }
    }

    // _file is built from _folder, not from the moved-out parameter; this relies on _folder being
    // declared before _file in the class.
    PreferenceStore::PreferenceStore(std::filesystem::path folder)
        : _folder(std::move(folder)), _file(_folder / FileName)
    {
        Load();
    }

    int PreferenceStore::GetInt(const std::string& key, int defaultValue) const
    {
        // Looks up with find, so asking for a missing key does not create it.
        const auto it = _values.find(key);
        return it == _values.end() ? defaultValue : it->second;
    }

    // The setters and deletions change memory only; Save brings them to disk.
    void PreferenceStore::SetInt(const std::string& key, int value) { _values[key] = value; }
    bool PreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }
    void PreferenceStore::DeleteKey(const std::string& key) { _values.erase(key); }
    void PreferenceStore::DeleteAll() { _values.clear(); }

    void PreferenceStore::Load()
    {
        _values.clear();
        std::error_code ec;
        const auto status = std::filesystem::status(_file, ec);
        // Tested before ec, because a missing file may set ec as well, and a first start must not
        // be treated as a broken file.
        if (status.type() == std::filesystem::file_type::not_found)
            return;
        if (ec)
        {
            MoveAside(ec.message());
            return;
        }

        if (status.type() != std::filesystem::file_type::regular)
        {
            MoveAside("not a regular file");
            return;
        }
        std::ifstream in(_file, std::ios::binary);
        std::ostringstream text;
        // Streaming an empty file inserts nothing and sets the fail bit, which looks like a read
        // error. The size check lets such a file through to the parser, which rejects it with a
        // proper message. If the size cannot be read either, the result is not 0 and the file
        // counts as unreadable.
        if (!(in && text << in.rdbuf()) && std::filesystem::file_size(_file, ec) != 0)
        {
            MoveAside("cannot be read");
            return;
        }

        // Bounded, so that no file (nested without end, numbers beyond a double) can stop the
        // game from starting: whatever cannot be read is moved aside.
        JsonParseResult parsed = ParseJson(text.str());
        if (!parsed.Ok())
        {
            MoveAside(parsed.Error);
            return;
        }
        const nlohmann::json& root = parsed.Value;
        if (!root.is_object())
        {
            MoveAside(std::string("expected a JSON object of integers, found ") + root.type_name());
            return;
        }

        // A bad value costs just its own key; the others are kept. Since Save writes what is in
        // _values, the next save leaves the ignored key out of the file.
        for (const auto& [key, value] : root.items())
        {
            const std::optional<int> number = AsInt(value);
            if (!number)
            {
                Log::Error("PreferenceStore: " + Quote(_file) + ": value of key " + DescribeJson(ShortText(key)) +
                           " is not a 32-bit integer (" + DescribeJson(value) + "); the key is ignored");
                continue;
            }
            _values[key] = *number;
        }
    }

    // Renames the file instead of deleting it, so its contents can still be looked at. Load calls
    // this before it has stored any value, so the store is empty afterwards.
    void PreferenceStore::MoveAside(const std::string& reason)
    {
        // Numbered rather than dated, so that a traced run stays the same from run to run.
        const std::string base = _file.string() + ".corrupt-";
        std::filesystem::path aside = base + "1";
        std::error_code ec;
        // Finds the first free number: with .corrupt-1 and .corrupt-2 present it stops at
        // .corrupt-3. An error from exists reads as "not there" and ends the loop too.
        for (int n = 2; std::filesystem::exists(aside, ec); ++n)
            aside = base + std::to_string(n);

        std::filesystem::rename(_file, aside, ec);
        if (ec)
            Log::Error("PreferenceStore: " + Quote(_file) + " is unreadable (" + reason +
                       ") and could not be moved aside (" + ec.message() + "); starting from defaults");
        else
            Log::Error("PreferenceStore: " + Quote(_file) + " is unreadable (" + reason +
                       "); moved aside to " + Quote(aside) + ", starting from defaults");
    }

    // The order of steps is what protects the old file: write the temporary file, sync it, close
    // it, rename it over the store, sync the folder. A failure before the rename leaves the
    // previous file untouched.
    bool PreferenceStore::Save()
    {
        // An in-memory store has no path, and having nothing to write counts as success.
        if (_file.empty())
            return true;

        nlohmann::json root = nlohmann::json::object();
        for (const auto& [key, value] : _values)
            root[key] = value;
        const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

        // A store that keeps failing (a full disk, a file-size limit) is reported once, not on
        // every write; each write still tries again, and a later success is reported too.
        const auto fail = [this](const std::string& what) {
            if (!_saveFailing)
                Log::Error("PreferenceStore: cannot save " + Quote(_file) + ": " + what +
                           "; the previous file is kept, the values stay in memory and later writes try again");
            _saveFailing = true;
            return false;
        };

        std::error_code ec;
        std::filesystem::create_directories(_folder, ec);
        if (ec)
            return fail("cannot create folder " + Quote(_folder) + " (" + ec.message() + ")");

        // In the same folder as the store, so the rename stays within one file system, where it is
        // atomic. O_TRUNC below clears what an interrupted save may have left.
        const std::filesystem::path temp = _file.string() + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return fail("cannot create " + Quote(temp) + " (" + SystemError() + ")");
        // The data must be on disk before the rename; otherwise a power loss could leave the new
        // name pointing to incomplete contents.
        const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        // Captured before close, which may change errno. The file is closed whether or not the
        // write succeeded, and a failed close also counts as a failed save.
        const std::string writeError = written ? std::string() : SystemError();
        const bool closed = ::close(fd) == 0;
        if (!written || !closed)
        {
            const std::string error = written ? SystemError() : writeError;
            std::filesystem::remove(temp, ec);
            return fail("cannot write " + Quote(temp) + " (" + error + ")");
        }

        if (::rename(temp.c_str(), _file.c_str()) != 0)
        {
            // Captured before the temporary file is removed, since that can change errno.
            const std::string error = SystemError();
            std::filesystem::remove(temp, ec);
            return fail("cannot replace it (" + error + ")");
        }
        // The new contents are already in place here, but false is returned because they may not
        // be durable. The same flag as in fail keeps this from being logged on each save.
        if (!SyncFolder(_folder))
        {
            if (!_saveFailing)
                Log::Error("PreferenceStore: saved " + Quote(_file) + " but cannot sync folder " + Quote(_folder) + " (" +
                           SystemError() + "); the save may not survive a power loss");
            _saveFailing = true;
            return false;
        }
        if (_saveFailing)
            Log::Info("PreferenceStore: " + Quote(_file) + " saved again");
        _saveFailing = false;
        return true;
    }

    std::filesystem::path PreferenceStore::DefaultFolder()
    {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored, so the folder cannot depend on the working
        // directory through it.
        if (xdg != nullptr && xdg[0] == '/')
            return std::filesystem::path(xdg) / "vardok";
        const char* home = std::getenv("HOME");
        // Without a usable HOME the password database supplies the home folder; without an entry
        // there, the working directory is used.
        if (home == nullptr || home[0] == '\0')
        {
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : ".";
        }
        return std::filesystem::path(home) / ".local" / "share" / "vardok";
    }

    PreferenceStore& PreferenceStore::Current() { return *CurrentSlot(); }

    void PreferenceStore::SetCurrent(std::shared_ptr<PreferenceStore> store)
    {
        // The slot lets go of the old store, so references obtained earlier from Current() stay
        // valid only while someone else shares ownership of it.
        CurrentSlot() = store ? std::move(store) : std::make_shared<PreferenceStore>();
    }
}

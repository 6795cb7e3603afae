// Asynchronous template loads that complete after a few frames.
#include "levels/spawner/AddressableLoader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"

namespace Modules::LevelSpawner
{
    namespace
    {
        // Hands out load operations that finish at a set frame number and read the asset database
        // only then. Nothing runs in between: a query for status, progress or result first calls
        // Advance, which does the load once its frame has come. The loader keeps weak references
        // to its operations, so a template that a live handle still holds makes the next load of
        // that address take one frame.
        AddressableLoader* current = nullptr;
    }

    void TemplateLoadOperation::Advance()
    {
        // A released operation stops here, so one let go before its ready frame never reads the
        // file.
        if (_done || _released || Engine::Clock::Current().FrameCount() < _readyFrame)
            return;
        _result = Engine::AssetDatabase::Current().LoadTemplate(_address);
        _status = _result ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
        _done = true;
    }

    AsyncOperationStatus TemplateLoadOperation::Status()
    {
        Advance();
        return _released ? AsyncOperationStatus::None : _status;
    }

    bool TemplateLoadOperation::IsDone()
    {
        Advance();
        return _done;
    }

    float TemplateLoadOperation::PercentComplete()
    {
        Advance();
        if (_done)
            return 1.0f;
        // A load asked for in frame 10 and ready in frame 13 reads 1/3 in frame 11 and 2/3 in
        // frame 12.
        const long elapsed = Engine::Clock::Current().FrameCount() - _startFrame;
        return std::clamp(static_cast<float>(elapsed) / static_cast<float>(_readyFrame - _startFrame), 0.0f, 1.0f);
    }

    std::shared_ptr<Engine::ObjectTemplate> TemplateLoadOperation::Result()
    {
        Advance();
        return _result;
    }

    void TemplateLoadOperation::Release()
    {
        _released = true;
        _result.reset();
    }

    AddressableLoader::~AddressableLoader()
    {
        if (current == this)
            current = nullptr;
    }

    AddressableLoader& AddressableLoader::Current()
    {
        static AddressableLoader fallback;
        return current ? *current : fallback;
    }

    void AddressableLoader::SetCurrent(AddressableLoader* loader) { current = loader; }

    bool AddressableLoader::IsHeld(const std::string& address)
    {
        // Dropped handles go first, so the lock below does not yield null.
        std::erase_if(_loads, [](const auto& load) { return load.expired(); });
        return std::any_of(_loads.begin(), _loads.end(), [&](const auto& weak) {
            const TemplateLoadHandle load = weak.lock();
            // Status advances the load, so this check can itself complete one that is due.
            return load->Address() == address && load->IsValid() && load->Status() == AsyncOperationStatus::Succeeded;
        });
    }

    TemplateLoadHandle AddressableLoader::LoadAssetAsync(const std::string& address)
    {
        const long now = Engine::Clock::Current().FrameCount();
        const int frames = IsHeld(address) ? 1 : std::max(FramesPerLoad, 1);
        auto load = std::make_shared<TemplateLoadOperation>(address, now, now + frames);
        _loads.push_back(load);
        return load;
    }
}

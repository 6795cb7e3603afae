// The addressable asset loader over the asset database: an object template is asked for by
// address (its asset path) and arrives some frames later, with progress and a status.
//
//   auto handle = AddressableLoader::Current().LoadAssetAsync("levels/level_01.json");
//   ... frames later: handle->IsDone(), handle->Status(), handle->Result(); handle->Release();
//
// A load completes in the FramesPerLoad-th frame after the one it was asked in (frames as
// counted by Engine::Clock::Current()); one whose address is already held by a live, loaded
// handle completes in the next frame. The file is read when the load completes: a missing or
// broken file gives the Failed status (the asset database logs why). Everything runs on the
// main thread; the state advances when it is read, so nothing has to step the loader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"

namespace Modules::LevelSpawner
{
    enum class AsyncOperationStatus
    {
        None,  // still loading (or released)
        Succeeded,
        Failed
    };

    class TemplateLoadOperation
    {
    public:
        TemplateLoadOperation(std::string address, long startFrame, long readyFrame)
            : _address(std::move(address)), _startFrame(startFrame), _readyFrame(readyFrame)
        {
        }

        [[nodiscard]] const std::string& Address() const { return _address; }
        [[nodiscard]] AsyncOperationStatus Status();
        [[nodiscard]] bool IsDone();
        // The completed fraction, 0 .. 1 (1 once done).
        [[nodiscard]] float PercentComplete();
        // The loaded template; null until the load succeeds and after Release.
        [[nodiscard]] std::shared_ptr<Engine::ObjectTemplate> Result();
        // Lets go of the template; the handle reads as not valid afterwards.
        void Release();
        [[nodiscard]] bool IsValid() const { return !_released; }

    private:
        void Advance();

        std::string _address;
        long _startFrame;
        long _readyFrame;
        bool _done = false;
        bool _released = false;
        AsyncOperationStatus _status = AsyncOperationStatus::None;
        std::shared_ptr<Engine::ObjectTemplate> _result;
    };

    using TemplateLoadHandle = std::shared_ptr<TemplateLoadOperation>;

    class AddressableLoader
    {
    public:
        // Frames a load of a template not already held takes. @warning Values below 1 count as 1.
        int FramesPerLoad = 3;

        TemplateLoadHandle LoadAssetAsync(const std::string& address);

        // The loader game code uses: the one made current, else a process-wide default.
        [[nodiscard]] static AddressableLoader& Current();
        // nullptr goes back to the default one.
        // @warning A loader resets this when destroyed while current; keep it alive meanwhile.
        static void SetCurrent(AddressableLoader* loader);
        AddressableLoader() = default;
        ~AddressableLoader();
        AddressableLoader(const AddressableLoader&) = delete;
        AddressableLoader& operator=(const AddressableLoader&) = delete;

    private:
        [[nodiscard]] bool IsHeld(const std::string& address);

        // Loads handed out, to find addresses already held; dropped handles expire.
        std::vector<std::weak_ptr<TemplateLoadOperation>> _loads;
    };
}

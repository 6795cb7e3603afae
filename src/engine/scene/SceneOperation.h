// Handle of an asynchronous scene load or unload, advanced by the frame step.
#pragma once

#include <string>

namespace Engine
{
    class SceneOperation
    {
    public:
        explicit SceneOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

        [[nodiscard]] const std::string& SceneName() const { return _sceneName; }
        // 0 when asked, 1 when done.
        [[nodiscard]] float Progress() const { return _progress; }
        [[nodiscard]] bool IsDone() const { return _done; }
        // Done and the scene loaded or unloaded (false when it could not be read or was not loaded).
        [[nodiscard]] bool Succeeded() const { return _done && _succeeded; }

    private:
        friend class SceneManager;
        std::string _sceneName;
        float _progress = 0.0f;
        bool _done = false;
        bool _succeeded = false;
    };
}

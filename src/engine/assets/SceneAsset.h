// A scene asset: the parsed JSON list of root objects that a scene is populated from.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace Engine
{
    class SceneAsset : public Asset
    {
    public:
        explicit SceneAsset(nlohmann::json root);
        ~SceneAsset() override;

        [[nodiscard]] const nlohmann::json& Json() const { return *_root; }

    private:
        friend class TreeBuilder;
        std::unique_ptr<nlohmann::json> _root;
        // Authoring errors are logged by the first population only.
        mutable bool _errorsReported = false;
    };
}

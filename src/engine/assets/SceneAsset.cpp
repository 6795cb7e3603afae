// A scene asset keeps the parsed JSON its scenes are populated from.
#include "engine/assets/SceneAsset.h"

#include <nlohmann/json.hpp>

namespace Engine
{
    SceneAsset::SceneAsset(nlohmann::json root) : _root(std::make_unique<nlohmann::json>(std::move(root))) {}
    SceneAsset::~SceneAsset() = default;
}

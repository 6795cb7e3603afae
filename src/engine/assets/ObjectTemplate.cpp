// A template keeps the parsed JSON it is instantiated from.
#include "engine/assets/ObjectTemplate.h"

#include <nlohmann/json.hpp>

namespace Engine
{
    ObjectTemplate::ObjectTemplate(nlohmann::json root) : _root(std::make_unique<nlohmann::json>(std::move(root))) {}
    ObjectTemplate::~ObjectTemplate() = default;
}

// An object template asset: the parsed JSON tree that Instantiate builds objects from.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace Engine
{
    class ObjectTemplate : public Asset
    {
    public:
        explicit ObjectTemplate(nlohmann::json root);
        ~ObjectTemplate() override;

        [[nodiscard]] const nlohmann::json& Json() const { return *_root; }

    private:
        friend class TreeBuilder;
        std::unique_ptr<nlohmann::json> _root;
        // Authoring errors are logged by the first instantiation only.
        mutable bool _errorsReported = false;
    };
}

// Base of every loaded asset: knows the asset path it was read from.
#pragma once

#include <string>

namespace Engine
{
    class Asset
    {
    public:
        virtual ~Asset() = default;

        // Path below the assets root ("configs/player.json"); "" for assets made in code.
        [[nodiscard]] const std::string& Path() const { return _path; }

    private:
        friend class AssetDatabase;
        std::string _path;
    };
}

// Loading messages of one asset file: "<file>: <JSON path>: <what was expected>".
// A report made silent (an asset read before) drops its messages, so that every
// authoring error is logged once however often the asset is used.
#pragma once

#include <string>

#include "engine/core/JsonText.h"

namespace Engine
{
    class LoadReport
    {
    public:
        LoadReport(std::string file, bool silent) : _file(std::move(file)), _silent(silent) {}

        [[nodiscard]] const std::string& File() const { return _file; }
        // `pointer` is a JSON pointer ("/children/0/speed"); "" for the whole file.
        void Error(const std::string& pointer, const std::string& message) const;
        void Warning(const std::string& pointer, const std::string& message) const;
        [[nodiscard]] std::string Where(const std::string& pointer) const;

    private:
        std::string _file;
        bool _silent;
    };
}

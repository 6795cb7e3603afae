// Runs the built vardok executable and reads back what it wrote.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport
{
    struct RunResult
    {
        int ExitCode = -1;
        std::string Output;  // stdout and stderr together
    };

    // Runs vardok with these arguments (no shell involved) and waits for it.
    RunResult RunVardok(const std::vector<std::string>& args);

    // A fresh empty folder under the system's temporary folder.
    std::string MakeTempFolder(const std::string& prefix);

    // Every line of a JSON-lines file, parsed; broken lines fail the calling test.
    std::vector<nlohmann::json> ReadTrace(const std::string& path);
}

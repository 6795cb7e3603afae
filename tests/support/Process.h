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

    // Runs a program found on PATH (no shell involved) and waits for it.
    RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);
    // Runs the built vardok with these arguments.
    RunResult RunVardok(const std::vector<std::string>& args);
    // The built vardok executable.
    std::string VardokPath();

    // A fresh empty folder under the system's temporary folder.
    std::string MakeTempFolder(const std::string& prefix);

    // Every line of a JSON-lines file, parsed; broken lines fail the calling test.
    std::vector<nlohmann::json> ReadTrace(const std::string& path);
}

// fork/exec with the output captured through a pipe.
#include "support/Process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace TestSupport
{
    // Starts a program as a child process, collects what it prints, and reads back JSON lines from
    // disk. RunVardok only supplies the executable's path; RunProgram does the forking, reading
    // and waiting.
    std::string VardokPath() { return std::string(VARDOK_BINARY_DIR) + "/vardok"; }

    RunResult RunVardok(const std::vector<std::string>& args) { return RunProgram(VardokPath(), args); }

    RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return {};
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(exe.c_str(), argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process.
            _exit(127);
        }
        // While the parent holds a write end, read would never report end of file.
        close(pipeFds[1]);
        RunResult result;
        char buffer[4096];
        // Drain before waitpid: a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            result.Output.append(buffer, static_cast<std::size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and gives -1.
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string MakeTempFolder(const std::string& prefix)
    {
        // mkdtemp replaces the six X characters in place, so the string must be writable.
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        const char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : std::string();
    }

    std::vector<nlohmann::json> ReadTrace(const std::string& path)
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
        {
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
            // A broken line is kept as a discarded value, so indices still match line numbers.
            lines.push_back(std::move(parsed));
        }
        return lines;
    }
}

// Runs of the built game with a trace, and counts over what the trace says.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace Scenario
{
    // Holds one finished run of the game and answers questions about its trace. RunTraced starts
    // the game with a trace file in a fresh folder, waits for it to end, and only then parses the
    // file into Events. The counting methods scan that list and leave it unchanged.
    struct TracedRun
    {
        TestSupport::RunResult Result;
        std::vector<nlohmann::json> Events;
        std::string TraceFile;

        // Events of this kind whose keys equal every (key, value) given.
        [[nodiscard]] int Count(const std::string& event, const nlohmann::json& match = nlohmann::json::object()) const
        {
            int n = 0;
            for (const auto& e : Events)
            {
                // The events are const here, so operator[] cannot add a missing key: every event
                // needs this one.
                if (e["event"] != event)
                    continue;
                bool all = true;
                // The contains check must come before the lookup for the same reason. An empty
                // match leaves all true, so every event of the kind counts.
                for (const auto& [key, value] : match.items())
                    all = all && e.contains(key) && e[key] == value;
                n += all ? 1 : 0;
            }
            return n;
        }
        [[nodiscard]] int HighestLevel(const std::string& unit) const
        {
            // Returned as it is when the unit has no level_changed event.
            int best = -1000;
            for (const auto& e : Events)
                if (e["event"] == "level_changed" && e["unit"] == unit)
                    best = std::max(best, e["level"].get<int>());
            return best;
        }
    };

    inline TracedRun RunTraced(std::vector<std::string> args)
    {
        TracedRun run;
        const std::string folder = TestSupport::MakeTempFolder("vardok-traced");
        run.TraceFile = folder + "/trace.jsonl";
        std::vector<std::string> all{"--headless", "--prefs", folder, "--trace", run.TraceFile};
        all.insert(all.end(), args.begin(), args.end());
        run.Result = TestSupport::RunVardok(all);
        run.Events = TestSupport::ReadTrace(run.TraceFile);
        return run;
    }
}

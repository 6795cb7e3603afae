// Level number -> scene name, and the list as text.
#include "levels/additive/AdditiveSceneModeSpawnConfig.h"

#include "engine/core/Log.h"
#include "levels/catalogue/ShuffledList.h"

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    // An empty list leaves no shuffle behind; otherwise the start is corrected first and the
    // shuffle sized from it.
    void AdditiveSceneModeSpawnConfig::Init()
    {
        if (SceneNames.empty())
        {
            Engine::Log::Error("<color=darkblue>LevelSpawner:</color> " +
                               (Path().empty() ? std::string("AdditiveSceneModeSpawnConfig") : Path()) +
                               ": /SceneNames: the scene list names no scene; no level can be loaded");
            randomIDShuffle.reset();
            return;
        }
        // This must come before the shuffle is built, whose length depends on the corrected start:
        // 5 names with start 5 become start 0 and a shuffle of 5.
        _shuffleStartId = ClampShuffleStart(Count(), _shuffleStartId);
        randomIDShuffle = std::make_unique<Data::RandomIDShuffle>(SaveKey, Count() - _shuffleStartId);
    }

    std::string AdditiveSceneModeSpawnConfig::GetWithShuffle(int id)
    {
        if (SceneNames.empty())
            return {};
        // The list is not empty here, so Init surely creates the shuffle dereferenced below.
        if (!randomIDShuffle)
            Init();
        return SceneNames[static_cast<std::size_t>(ShuffledIndex(id, Count(), _shuffleStartId, *randomIDShuffle))];
    }

    std::string AdditiveSceneModeSpawnConfig::ToConfigString() const
    {
        std::string text;
        for (const std::string& name : SceneNames)
            text += name + Separator;
        return text;
    }

    void AdditiveSceneModeSpawnConfig::ApplyConfigFromString(const std::string& from)
    {
        constexpr const char* WhiteSpace = " \t\r\n\f\v";
        std::vector<std::string> names;
        std::size_t start = 0;
        // start may equal the size, as after a closing separator; substr then gives an empty
        // piece, which is skipped.
        while (start <= from.size())
        {
            std::size_t end = from.find(Separator, start);
            if (end == std::string::npos)
                end = from.size();
            const std::string piece = from.substr(start, end - start);
            const std::size_t first = piece.find_first_not_of(WhiteSpace);
            // Only the outer white space goes: "A; B ;;" yields "A" and "B", the two empty pieces
            // adding nothing.
            if (first != std::string::npos)
                names.push_back(piece.substr(first, piece.find_last_not_of(WhiteSpace) - first + 1));
            start = end + 1;
        }
        // A shuffle built earlier keeps its length; ShuffledIndex wraps its values into the new
        // count.
        if (!names.empty())
            SceneNames = std::move(names);
    }
}

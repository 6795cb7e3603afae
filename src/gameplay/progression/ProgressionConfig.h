// A unit kind's level table: start points and the rows of thresholds and scales.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Vardok::Progression::Data
{
    // One row of the level table. The level is authored as integer text and parsed on
    // every read; text that is no integer reads as InvalidLevel, which no lookup chooses.
    class Progression
    {
    public:
        static constexpr int InvalidLevel = -2147483647 - 1;

        std::string _level = "0";
        float GetThisLevelPoints = 0.0f;  // the points at which this level is reached
        float Scale = 1.0f;

        [[nodiscard]] int Level() const;
        void Fields(Engine::FieldVisitor& v);
    };

    class ProgressionConfig final : public Engine::ConfigAsset
    {
    public:
        float StartPoints = 0.0f;
        // @warning Must hold at least one row; rows need not be sorted.
        std::vector<Progression> ForNextLevel;

        // The first row of that level, else the first row of the table.
        [[nodiscard]] const Progression& GetProgressionByLevel(int level) const;
        // The row of the highest level whose threshold is reached (the later of equal
        // levels); the first row when none is reached.
        [[nodiscard]] const Progression& GetProgressionByPoints(float points) const;

        void Fields(Engine::FieldVisitor& v);

    private:
        // An empty table is a configuration error: logged once, then read as one neutral row.
        [[nodiscard]] const Progression* EmptyTable() const;
        mutable bool _reportedEmpty = false;
    };
}

#pragma once
// The balance report: the runs of every level over many seeds summed up per level (win rate and
// the means of game time, kills, head shots, money earned and the player's hit points left), as a
// table for a person, as Markdown for the README and as JSON for tooling, and the difficulty curve
// held to its bounds: level 1 won at least 90 % of the time, the last level between 50 and 75 %,
// and no level won more than 10 points more often than the one before it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance/LevelRun.h"

namespace rb::balance {

struct LevelSummary {
    int level = 0;
    int runs = 0;
    int wins = 0;
    int failed = 0;  // runs that crashed, timed out or printed no level line: counted as losses
    double winRate = 0.0;  // wins over runs, 0 to 1
    // Means over the runs that ended normally; none when no run did (or none told that number).
    std::optional<double> seconds, kills, headShots, earned, hpLeft;
    std::vector<std::string> failures;  // "seed 7: timed out after 300 s", in seed order
};

class BalanceReport {
public:
    static constexpr double kFirstLevelMinWinRate = 0.90;
    static constexpr double kLastLevelMinWinRate = 0.50;
    static constexpr double kLastLevelMaxWinRate = 0.75;
    static constexpr double kMaxRiseFromLevelToLevel = 0.10;

    void Add(LevelRunResult run);

    // One per level run, in level order.
    std::vector<LevelSummary> Levels() const;
    int FailedRuns() const;

    // Fixed-width columns, one row per level, then the failed runs.
    std::string Table() const;
    std::string Markdown() const;
    nlohmann::json Json() const;

    // Where the curve leaves its bounds, one sentence each; empty when it keeps them. Level 1's
    // bound applies when level 1 was played, the last level's to the highest level played when it
    // is not level 1, the rise to each level against the one played before it.
    std::vector<std::string> CurveProblems() const;

private:
    std::vector<LevelRunResult> _runs;
};

}  // namespace rb::balance

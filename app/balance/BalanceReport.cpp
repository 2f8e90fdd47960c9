/*
 * Collects single level runs and turns them into sums per level, which are written as a table, as
 * Markdown or as JSON, or checked against the difficulty curve's bounds. Levels() groups and
 * averages the stored runs anew on each call, so runs may be added in any order and a later Add
 * shows in the next output. The three writers and CurveProblems() start from its result; Json()
 * also goes back to the raw runs for one entry per seed. Failed runs lower the win rate but stay
 * out of the means.
 */
#include "app/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rb::balance {

namespace {

// Win rates are counts over counts: a rise of exactly ten points is 0.1 give or take a rounding.
constexpr double kRateSlack = 1e-9;

// The values pass through C varargs, so strings must come in as c_str(). The buffer holds 255
// characters and a terminator, and snprintf cuts off the rest, so text of unbounded length, such
// as a failure, is joined outside of it.
std::string Format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

std::string Percent(double rate) { return Format("%.0f %%", rate * 100.0); }

std::string Number(const std::optional<double>& value, const char* pattern) {
    return value ? Format(pattern, *value) : std::string("-");
}

nlohmann::json JsonNumber(const std::optional<double>& value) { return value ? nlohmann::json(*value) : nlohmann::json(); }

// The mean of the values the runs told; none when none did.
class Mean {
public:
    // A missing value leaves the count alone too: if 3 of 5 runs told their kills, the sum is
    // divided by 3.
    void Add(std::optional<double> value) {
        if (!value) return;
        _sum += *value;
        ++_count;
    }
    std::optional<double> Get() const {
        return _count > 0 ? std::optional<double>(_sum / _count) : std::nullopt;
    }

private:
    double _sum = 0.0;
    int _count = 0;
};

std::optional<double> AsDouble(std::optional<int> value) {
    return value ? std::optional<double>(*value) : std::nullopt;
}

}  // namespace

void BalanceReport::Add(LevelRunResult run) { _runs.push_back(std::move(run)); }

std::vector<LevelSummary> BalanceReport::Levels() const {
    std::vector<LevelRunResult> runs = _runs;
    // Sorting by level puts the runs of one level next to each other, which the grouping below
    // relies on; the seed as second key puts the failures in seed order.
    std::sort(runs.begin(), runs.end(), [](const LevelRunResult& a, const LevelRunResult& b) {
        return a.plan.level != b.plan.level ? a.plan.level < b.plan.level : a.plan.seed < b.plan.seed;
    });
    std::vector<LevelSummary> levels;
    for (size_t first = 0; first < runs.size();) {
        // The runs from first up to, but not including, last share one level. The scan starts at
        // first itself, which matches its own level, so a group has at least one run: the division
        // by summary.runs never meets zero and first always moves on.
        size_t last = first;
        while (last < runs.size() && runs[last].plan.level == runs[first].plan.level) ++last;
        LevelSummary summary;
        summary.level = runs[first].plan.level;
        Mean seconds, kills, headShots, earned, hpLeft;
        for (size_t i = first; i < last; ++i) {
            const LevelRunResult& run = runs[i];
            ++summary.runs;
            if (!run.ok) {
                ++summary.failed;
                summary.failures.push_back("seed " + std::to_string(run.plan.seed) + ": " + run.failure);
                // A failed run's seconds and earned are plain numbers left at 0, so adding them
                // would pull the means down.
                continue;
            }
            summary.wins += run.won ? 1 : 0;
            seconds.Add(run.seconds);
            earned.Add(run.earned);
            kills.Add(AsDouble(run.kills));
            headShots.Add(AsDouble(run.headShots));
            hpLeft.Add(AsDouble(run.hpLeft));
        }
        // Failed runs are in the divisor: 6 wins in 10 runs with 1 failed give 0.6, while the
        // means divide by 9 at most. Without the cast, 6 / 10 would be 0 in integers.
        summary.winRate = static_cast<double>(summary.wins) / summary.runs;
        summary.seconds = seconds.Get();
        summary.kills = kills.Get();
        summary.headShots = headShots.Get();
        summary.earned = earned.Get();
        summary.hpLeft = hpLeft.Get();
        levels.push_back(std::move(summary));
        first = last;
    }
    return levels;
}

int BalanceReport::FailedRuns() const {
    return static_cast<int>(std::count_if(_runs.begin(), _runs.end(), [](const LevelRunResult& r) { return !r.ok; }));
}

std::string BalanceReport::Table() const {
    const std::vector<LevelSummary> levels = Levels();
    std::string text = Format("%5s %5s %5s %9s %10s %6s %10s %8s %8s %7s\n", "level", "runs", "wins", "win rate",
                              "game time", "kills", "head shots", "earned", "hp left", "failed");
    for (const LevelSummary& l : levels)
        text += Format("%5d %5d %5d %9s %10s %6s %10s %8s %8s %7d\n", l.level, l.runs, l.wins, Percent(l.winRate).c_str(),
                       Number(l.seconds, "%.1f s").c_str(), Number(l.kills, "%.1f").c_str(),
                       Number(l.headShots, "%.1f").c_str(), Number(l.earned, "%.0f").c_str(),
                       Number(l.hpLeft, "%.1f").c_str(), l.failed);
    for (const LevelSummary& l : levels)
        for (const std::string& failure : l.failures) text += "level " + std::to_string(l.level) + ", " + failure + "\n";
    return text;
}

std::string BalanceReport::Markdown() const {
    std::string text =
        "| level | win rate | game time | kills | head shots | money earned | hit points left |\n"
        "|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelSummary& l : Levels())
        text += Format("| %d | %s (%d/%d) | %s | %s | %s | %s | %s |\n", l.level, Percent(l.winRate).c_str(), l.wins,
                       l.runs, Number(l.seconds, "%.0f s").c_str(), Number(l.kills, "%.1f").c_str(),
                       Number(l.headShots, "%.1f").c_str(), Number(l.earned, "%.0f").c_str(),
                       Number(l.hpLeft, "%.0f").c_str());
    return text;
}

nlohmann::json BalanceReport::Json() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelSummary& l : Levels())
        levels.push_back({{"level", l.level},
                          {"runs", l.runs},
                          {"wins", l.wins},
                          {"failed", l.failed},
                          {"win_rate", l.winRate},
                          {"mean_seconds", JsonNumber(l.seconds)},
                          {"mean_kills", JsonNumber(l.kills)},
                          {"mean_head_shots", JsonNumber(l.headShots)},
                          {"mean_earned", JsonNumber(l.earned)},
                          {"mean_hp_left", JsonNumber(l.hpLeft)},
                          {"failures", l.failures}});
    nlohmann::json runs = nlohmann::json::array();
    for (const LevelRunResult& r : _runs) {
        nlohmann::json run{{"level", r.plan.level}, {"seed", r.plan.seed}, {"ok", r.ok}, {"won", r.won}};
        // An ok run that did not tell its kills, head shots or hit points has null under that key;
        // a failed run lacks the keys and has "failure" instead.
        if (r.ok) {
            run["seconds"] = r.seconds;
            run["earned"] = r.earned;
            run["kills"] = r.kills ? nlohmann::json(*r.kills) : nlohmann::json();
            run["head_shots"] = r.headShots ? nlohmann::json(*r.headShots) : nlohmann::json();
            run["hp_left"] = r.hpLeft ? nlohmann::json(*r.hpLeft) : nlohmann::json();
        } else {
            run["failure"] = r.failure;
        }
        runs.push_back(std::move(run));
    }
    // _runs is in the order of adding, so the entries are sorted here by level, then seed, as in
    // Levels().
    std::sort(runs.begin(), runs.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return std::make_pair(a["level"].get<int>(), a["seed"].get<uint64_t>()) <
               std::make_pair(b["level"].get<int>(), b["seed"].get<uint64_t>());
    });
    return {{"levels", levels}, {"runs", runs}, {"failed_runs", FailedRuns()}};
}

std::vector<std::string> BalanceReport::CurveProblems() const {
    const std::vector<LevelSummary> levels = Levels();
    std::vector<std::string> problems;
    // Also keeps levels.back() below from being called on an empty vector.
    if (levels.empty()) return {"no level was played"};
    for (const LevelSummary& l : levels)
        if (l.level == 1 && l.winRate < kFirstLevelMinWinRate - kRateSlack)
            problems.push_back("level 1 is won " + Percent(l.winRate) + " of the time, below " +
                               Percent(kFirstLevelMinWinRate));
    // Neighbours here are levels played, not consecutive numbers: with 1 and 5 played, 5 is held
    // against 1. Only a rise is reported, not a drop. From 7 to 8 wins in 10 the subtraction gives
    // slightly more than 0.1, which the slack lets through.
    for (size_t i = 1; i < levels.size(); ++i) {
        const double rise = levels[i].winRate - levels[i - 1].winRate;
        if (rise > kMaxRiseFromLevelToLevel + kRateSlack)
            problems.push_back("level " + std::to_string(levels[i].level) + " is won " + Percent(levels[i].winRate) +
                               " of the time, " + Format("%.0f", rise * 100.0) + " points more than level " +
                               std::to_string(levels[i - 1].level) + " (" + Percent(levels[i - 1].winRate) +
                               "); at most " + Format("%.0f", kMaxRiseFromLevelToLevel * 100.0) + " points");
    }
    const LevelSummary& last = levels.back();
    // When level 1 is the only one played it is also the last, and its own minimum above already
    // covers it; won 95 % of the time, it would otherwise break the upper bound of 75 %.
    if (last.level != 1 &&
        (last.winRate < kLastLevelMinWinRate - kRateSlack || last.winRate > kLastLevelMaxWinRate + kRateSlack))
        problems.push_back("the last level, " + std::to_string(last.level) + ", is won " + Percent(last.winRate) +
                           " of the time, outside " + Percent(kLastLevelMinWinRate) + " to " +
                           Percent(kLastLevelMaxWinRate));
    return problems;
}

}  // namespace rb::balance

/*
 * Turns a command line into a batch of simulated plays and prints how each level fared. The
 * arguments fill an options record; the run then loads the level and knife tables, rewrites the
 * level table so that mystery rows count as ordinary ones, and parses it to learn which levels
 * exist. One player is given that same rewritten text and plays each chosen level once per seed,
 * and the results are summed into a table row per level. Runs that reach neither a win nor a loss
 * are gathered on the side, listed after the table, and decide the exit code.
 */
#include "RobotReport.h"

#include "RobotPlayer.h"
#include "TabCells.h"
#include "content/GameDef.h"
#include "content/LevelDef.h"
#include "content/Levels.h"
#include "content/TSVParser.h"
#include "gameplay/GameTemplates.h"
#include "gameplay/PlayScene.h"
#include "platform/app/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/TextResources.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// The release level table, as the game loads it.
constexpr const char* RELEASE_TABLE = "1.0.8";

// The whole text has to be the number: from_chars takes no leading blank or plus sign, and "12x"
// fails because the parse stops before the end. Empty text fails through the error code. `out` may
// already be written when the range test fails, so read it only on true.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// Empty text is turned away first, since strtof would read nothing, leave `end` at the start and
// pass as a complete 0. A NaN fails both range comparisons. As above, `out` is written even when
// the answer is false.
bool ParseFloat(const std::string& text, float lo, float hi, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && out >= lo && out <= hi;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, not
// nullopt.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

// Sums for one level over its seeds. `runs` counts failed runs too, `verdicts` just those that
// ended in a win or a loss, so wins plus all losses equals `verdicts`.
struct LevelRow {
    int level = 0;
    int id = 0;
    std::string object;
    std::string mode;
    int runs = 0;
    int wins = 0;
    int verdicts = 0;
    int cutsTotal = 0, cutsMin = 0, cutsMax = 0;
    float secondsTotal = 0.0f, secondsMax = 0.0f;
    double wallSeconds = 0.0;
    std::map<std::string, int> losses;  // by cause
};

// Joins the counts in the map's alphabetical order: {a: 2, b: 1} becomes "a 2, b 1", and an empty
// map an empty string.
std::string LossesText(const std::map<std::string, int>& losses) {
    std::string s;
    for (const auto& [cause, n] : losses) s += (s.empty() ? "" : ", ") + cause + " " + std::to_string(n);
    return s;
}

}  // namespace

const char* RobotReport::Usage() {
    return "usage: check-content robot [--table FILE] [--levels N|A-B] [--seeds N] [--seed S] [--max-seconds S]\n"
           "                           [--size WxH] [--runs] [--trace] [--draw] [--log] [--help]\n"
           "  plays each level from seeds 1..N (default 5) as a person would, headless, and prints per level\n"
           "  the win rate, the cuts, the seconds of play and the losses by cause; a run with no win or loss\n"
           "  within --max-seconds (default 180) of play is a failure. --table plays a level table file\n"
           "  instead of the release one; --runs prints a line per run, --trace every frame of a run (finger,\n"
           "  knife, tray) on stderr, --draw draws the world, --log shows the game's log.\n";
}

// Options are written as the arguments are read, so after a false return they may be half changed
// and just `error` is of use. A repeated argument overrides the earlier one.
bool RobotReport::ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like, and moves `i` onto it so
        // that the loop goes on behind it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help") {
            options.help = true;
        } else if (a == "--draw") {
            options.draw = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--runs") {
            options.eachRun = true;
        } else if (a == "--log") {
            options.log = true;
        } else if (a == "--table") {
            if (!value(options.tableFile)) return false;
        } else if (a == "--levels") {
            if (!value(v)) return false;
            const size_t dash = v.find('-');
            long long lo = 0, hi = 0;
            // A lone N means the range N-N; the comma expression sets `hi` and yields true. "3-5"
            // splits into 3 and 5, while "-5" and "3-" fail because one half is empty.
            bool ok = dash == std::string::npos
                          ? ParseInt(v, 1, 100000, lo) && (hi = lo, true)
                          : ParseInt(v.substr(0, dash), 1, 100000, lo) && ParseInt(v.substr(dash + 1), 1, 100000, hi);
            if (!ok || hi < lo) {
                error = "--levels takes N or A-B with 1 <= A <= B, not \"" + v + "\"";
                return false;
            }
            options.firstLevel = static_cast<int>(lo);
            options.lastLevel = static_cast<int>(hi);
        } else if (a == "--seeds") {
            if (!value(v)) return false;
            if (!ParseInt(v, 1, 10000, n)) {
                error = "--seeds takes a count from 1 to 10000, not \"" + v + "\"";
                return false;
            }
            options.seeds = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 0xFFFFFFFFll, n)) {
                error = "--seed takes a number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            // A single seed also resets the count, so order matters: "--seeds 3 --seed 7" plays
            // seed 7 alone, "--seed 7 --seeds 3" plays 7, 8 and 9.
            options.firstSeed = static_cast<uint32_t>(n);
            options.seeds = 1;
        } else if (a == "--max-seconds") {
            if (!value(v)) return false;
            if (!ParseFloat(v, 1.0f, 3600.0f, options.maxSeconds)) {
                error = "--max-seconds takes seconds from 1 to 3600, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) ||
                !ParseInt(v.substr(x + 1), 64, 8192, h)) {
                error = "--size takes WxH, each from 64 to 8192, not \"" + v + "\"";
                return false;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

// Moves each row whose MYSTERY_UNLOCK is above 0 to the end of the table, with that cell set to 0,
// and keeps the order within both groups. Rows A, B (unlock 5), C come out as A, C, B, with B's
// cell now 0. Level numbers follow this new order. Without the column, no row moves.
std::string RobotReport::WithMysteryAsNormal(const std::string& table) {
    std::istringstream in(table);
    std::string line, out, mystery;
    int row = 0;
    long column = -1;
    while (std::getline(in, line)) {
        // Row 0 names the sheet, row 1 the columns.
        std::vector<std::string> cells = SplitTabs(line);
        if (row == 1) {
            auto it = std::find(cells.begin(), cells.end(), "MYSTERY_UNLOCK");
            if (it != cells.end()) column = it - cells.begin();
        }
        ++row;
        // `row` has already been advanced, so above 2 means the third line onwards and the two
        // heading lines stay put. An empty or non-numeric cell reads as 0 in atoi, and a row too
        // short to have the cell is left in place as well.
        if (row > 2 && column >= 0 && column < static_cast<long>(cells.size()) &&
            std::atoi(cells[static_cast<size_t>(column)].c_str()) > 0) {
            // Built cell by cell rather than by overwriting the unlock cell, which gcc 12
            // misreads as an overlapping copy (-Wrestrict).
            for (size_t i = 0; i < cells.size(); ++i) {
                if (i > 0) mystery += '\t';
                mystery += i == static_cast<size_t>(column) ? std::string_view("0") : std::string_view(cells[i]);
            }
            mystery += '\n';
            continue;
        }
        out += line + "\n";
    }
    return out + mystery;
}

// Returns 0 when every run ended in a win or a loss, 1 when some run did not, and 2 when nothing
// could be played. Losses alone do not make it fail.
int RobotReport::Run() {
    Log::SetStderrEnabled(options.log);
    // Limits Mesa's software rasteriser to two threads. The last argument 0 lets a value already
    // in the environment stand. The driver reads it when it starts up, so it is set ahead of the
    // headless start.
    setenv("LP_NUM_THREADS", "2", 0);
    std::optional<std::string> table;
    if (options.tableFile.empty()) {
        table = TextResources::Load(RELEASE_TABLE);
        if (!table)
            std::fprintf(stderr, "check-content robot: the release table \"%s\" is not in the assets\n", RELEASE_TABLE);
    } else {
        table = ReadFile(options.tableFile);
        if (!table)
            std::fprintf(stderr, "check-content robot: cannot read the table \"%s\"\n", options.tableFile.c_str());
    }
    auto knives = TextResources::Load("BLADES");
    if (!knives) std::fprintf(stderr, "check-content robot: the knife table \"BLADES\" is not in the assets\n");
    // Tested after both loads, so that one call reports both tables when both are absent.
    if (!table || !knives) return 2;

    // The parse below and the player share this text, so level N here, `Defs[N - 1]`, is the level
    // N that gets played. Handing the player the unchanged table would put wrong IDs and objects
    // beside the results.
    const std::string levels = WithMysteryAsNormal(*table);
    Levels parsed;
    try {
        parsed.Parse(levels);
    } catch (const TSVParser::HeaderError& e) {
        std::fprintf(stderr, "check-content robot: the level table's header is broken: %s\n", e.what());
        return 2;
    }
    const int count = static_cast<int>(parsed.Defs.size());
    if (count == 0) {
        std::fprintf(stderr, "check-content robot: the level table has no enabled levels\n");
        return 2;
    }
    const int first = options.firstLevel;
    // The end is cut to the table, the start is not: with 40 levels, 38-50 plays 38-40, while
    // 45-50 leaves first 45 above last 40 and stops. A last level of 0 or less means up to the
    // table's end.
    const int last = options.lastLevel > 0 ? std::min(count, options.lastLevel) : count;
    if (first > last) {
        std::fprintf(stderr, "check-content robot: the table has %d levels; none in %d-%d\n", count, first,
                     options.lastLevel);
        return 2;
    }

    HeadlessRun headless("check-content-robot", options.width, options.height);
    if (!headless.Start()) return 2;
    GameTemplates::RegisterFiles();
    PlayScene::Register(headless.Options());
    RobotPlayer player(levels, *knives, options.width, options.height, options.maxSeconds, options.draw, options.trace);

    // Unsigned, so it may wrap: first seed 4294967295 with 3 seeds gives a last seed of 1.
    const uint32_t lastSeed = options.firstSeed + static_cast<uint32_t>(options.seeds - 1);
    std::printf("check-content robot: levels %d-%d of %d, seeds %u-%u, at most %.0f s of play a run, %dx%d, world %s\n",
                first, last, count, options.firstSeed, lastSeed, options.maxSeconds, options.width, options.height,
                options.draw ? "drawn" : "not drawn");
    std::printf("%5s %4s  %-11s %-12s %6s %5s  %-19s %-16s %6s  %s\n", "level", "ID", "object", "mode", "wins", "win%",
                "cuts mean (min-max)", "seconds mean/max", "wall s", "losses by cause");
    std::vector<std::string> failures;
    int runs = 0, verdicts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int level = first; level <= last; ++level) {
        const LevelDef& def = *parsed.Defs[static_cast<size_t>(level - 1)];
        LevelRow row;
        row.level = level;
        row.id = def.Id;
        row.object = def.Object;
        row.mode = std::string(EnumName(def.Game.mode));
        const auto levelStart = std::chrono::steady_clock::now();
        // Ends by equality after the run, not by comparing with <=, so a wrapped range still plays
        // in full: 4294967295, 0, 1.
        for (uint32_t seed = options.firstSeed;; ++seed) {
            RobotPlayer::Run r = player.Play(level, seed);
            if (options.eachRun) {
                std::string verdict = r.verdict == GameController::GameEnd::WIN ? "win"
                                      : r.verdict == GameController::GameEnd::LOSE
                                          ? std::string("loss (") + ToString(r.loseCause) + ")"
                                          : "no verdict";
                std::printf("      level %d seed %u: %s, %d cuts, %.1f s, %d strokes (%d lifted halfway)\n", level,
                            seed, verdict.c_str(), r.cuts, r.seconds, r.strokes, r.liftedHalfway);
            }
            ++row.runs;
            ++runs;
            // An empty `failure` is the player's sign of a win or a loss.
            if (r.failure.empty()) {
                ++row.verdicts;
                ++verdicts;
                if (r.verdict == GameController::GameEnd::WIN) ++row.wins;
                if (r.verdict == GameController::GameEnd::LOSE) ++row.losses[ToString(r.loseCause)];
            } else {
                char name[64];
                std::snprintf(name, sizeof name, "level %d seed %u: ", level, seed);
                failures.push_back(name + r.failure);
            }
            // The first run sets the minimum; the initial 0 would otherwise win each comparison.
            // Failed runs go into these figures as well, and the means and win rate below divide
            // by all runs.
            row.cutsMin = row.runs == 1 ? r.cuts : std::min(row.cutsMin, r.cuts);
            row.cutsMax = std::max(row.cutsMax, r.cuts);
            row.cutsTotal += r.cuts;
            row.secondsTotal += r.seconds;
            row.secondsMax = std::max(row.secondsMax, r.seconds);
            if (seed == lastSeed) break;
        }
        row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart).count();
        char cuts[32], seconds[32];
        std::snprintf(cuts, sizeof cuts, "%.1f (%d-%d)",
                      static_cast<float>(row.cutsTotal) / static_cast<float>(row.runs), row.cutsMin, row.cutsMax);
        std::snprintf(seconds, sizeof seconds, "%.1f/%.1f", row.secondsTotal / static_cast<float>(row.runs),
                      row.secondsMax);
        std::string tail = (row.verdicts < row.runs ? "FAILED " : "") + LossesText(row.losses);
        std::printf("%5d %4d  %-11s %-12s %3d/%-2d %4.0f%%  %-19s %-16s %6.1f%s%s\n", row.level, row.id,
                    row.object.c_str(), row.mode.c_str(), row.wins, row.runs,
                    100.0f * static_cast<float>(row.wins) / static_cast<float>(row.runs), cuts, seconds,
                    row.wallSeconds, tail.empty() ? "" : "  ", tail.c_str());
        // Shows each row as its level finishes, even when stdout is a pipe or a file and would be
        // buffered in blocks.
        std::fflush(stdout);
    }
    // Play resets the engine and the app model at its start, not its end, so the last run's are
    // still standing here. They are cleared before the headless run is finished.
    Engine::Reset();
    PlayScene::ResetAppModel();
    headless.Finish();
    for (const std::string& f : failures) std::printf("FAIL %s\n", f.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("check-content robot: %d runs, %d ended in a verdict, %zu did not (%.1f s)\n", runs, verdicts,
                failures.size(), wall);
    return failures.empty() ? 0 : 1;
}

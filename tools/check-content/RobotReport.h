#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The "robot" sub-command of check-content: plays every level of a level table (the release
// table unless a file is given) with a RobotPlayer from several seeds and prints, per level, the
// win rate, the cuts, the seconds of play and the causes of the losses. A run that does not end
// in a win or a loss within its play time is a failure, named by level and seed, and makes the
// command exit 1.
class RobotReport {
public:
    struct Options {
        std::string tableFile;  // empty: the release table built into the assets
        int firstLevel = 1;
        int lastLevel = 0;  // 0: to the end of the table
        uint32_t firstSeed = 1;
        int seeds = 5;
        float maxSeconds = 180.0f;  // over twice the longest seen: 83 s in 1530 release-table runs
        int width = 540;
        int height = 960;
        bool draw = false;
        bool log = false;
        bool eachRun = false;  // a line per run as well
        bool trace = false;    // every frame of every run on stderr
        bool help = false;
    };

    // The sub-command's arguments, after "robot". False, with `error` set, for a bad one.
    static bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);
    static const char* Usage();

    // The table with its mystery rows turned into normal ones after the others, so the play scene
    // serves every row by level number.
    static std::string WithMysteryAsNormal(const std::string& table);

    explicit RobotReport(Options chosen) : options(std::move(chosen)) {}
    // 0 when every run ended in a verdict, 1 when one did not, 2 when the tables or the headless
    // app could not be had.
    int Run();

private:
    Options options;
};

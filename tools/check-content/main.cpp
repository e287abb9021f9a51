// check-content ASSETS_DIR: prints every content failure (table, row, column, what) and exits 1
// when there is any. check-content robot [...]: plays the levels as a person would (RobotReport).
#include "ContentCheck.h"
#include "RobotReport.h"
#include "ui/DialogLevelIntro.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "robot") {
        RobotReport::Options options;
        std::string error;
        if (!RobotReport::ParseArguments({argv + 2, argv + argc}, options, error)) {
            std::cerr << "check-content robot: " << error << "\n" << RobotReport::Usage();
            return 2;
        }
        if (options.help) {
            std::cout << RobotReport::Usage();
            return 0;
        }
        return RobotReport(options).Run();
    }
    if (argc != 2) {
        std::cerr << "usage: check-content ASSETS_DIR\n" << RobotReport::Usage();
        return 2;
    }
    ContentCheck check(argv[1], &DialogLevelIntro::SpriteNameOf);
    bool ok = check.Run();
    for (const std::string& f : check.Failures()) std::cout << "FAIL " << f << "\n";
    std::cout << (ok ? "check-content: content is complete\n"
                     : "check-content: " + std::to_string(check.Failures().size()) + " failures\n");
    return ok ? 0 : 1;
}

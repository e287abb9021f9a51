// check-content ASSETS_DIR: prints every content failure (table, row, column, what) and exits 1
// when there is any.
#include "ContentCheck.h"
#include "ui/DialogLevelIntro.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check-content ASSETS_DIR\n";
        return 2;
    }
    ContentCheck check(argv[1], &DialogLevelIntro::SpriteNameOf);
    bool ok = check.Run();
    for (const std::string& f : check.Failures()) std::cout << "FAIL " << f << "\n";
    std::cout << (ok ? "check-content: content is complete\n" : "check-content: " + std::to_string(check.Failures().size()) + " failures\n");
    return ok ? 0 : 1;
}

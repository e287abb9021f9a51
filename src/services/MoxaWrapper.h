#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace MoxaW::Services {

// Stand-in for the facade over the publisher SDK: only the crash-report breadcrumbs the gameplay
// leaves. Until the SDK layer exists they are kept in a bounded in-process list (the newest last),
// which is what a crash report would carry.
class MoxaWrapper {
public:
    static constexpr size_t MAX_BREADCRUMBS = 100;

    static void AddBreadCrumb(std::string_view text);
    static const std::vector<std::string>& BreadCrumbs();
    static void ClearBreadCrumbs();
};

}  // namespace MoxaW::Services

#pragma once
#include <filesystem>
#include <string_view>

namespace MoxaP {

// Crash breadcrumbs: the latest texts in a fixed ring buffer, written to "crash-<unix time>.txt"
// in a folder chosen at Install when the process dies on a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT). The handler only uses async-signal-safe calls over memory prepared in advance,
// then re-raises the signal with its default action. Breadcrumbs are added on the main thread.
class CrashReport {
public:
    static constexpr int CAPACITY = 128;
    static constexpr int TEXT_SIZE = 240;  // longer breadcrumbs are cut

    // Sets the folder and installs the handlers (again: only the folder changes).
    static void Install(const std::filesystem::path& folder);
    static void AddBreadCrumb(std::string_view text);
    // The kept breadcrumbs, oldest first, one per line (tests, diagnostics).
    static std::string Dump();
    static int Count();
    static void Clear();
};

}  // namespace MoxaP

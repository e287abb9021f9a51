#pragma once
#include <string>
#include <string_view>
#include <vector>

// Stand-in for the dialog stack until the dialog framework exists: it opens nothing, logs each
// dialog asked for and keeps the names, so the level flow can be followed in the log and tests.
class DialogView {
public:
    static void AddDialog(std::string_view dialogType);
    static void Clear(bool immediate);
    static const std::vector<std::string>& Requested();
    static void ResetRequests();
};

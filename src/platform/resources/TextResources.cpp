/*
 * Turns a resource name into a file of the assets folder and reads its text. A name passes two
 * gates: IsSafeName judges its spelling before the disk is touched, and IsInside checks where an
 * existing file really lies once links are followed. Load goes through Locate and LoadAsync
 * through Load, so both gates hold for each of them.
 */
#include "platform/resources/TextResources.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/resources/Files.h"

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace {

// Both paths must exist; a link that points elsewhere makes the canonical form leave the folder.
bool IsInside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: with the root /g/assets, a file /g/assets2/x
    // differs at the root's last part, so rootEnd stops short and the result is false.
    auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

}  // namespace

bool TextResources::IsSafeName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Parts are compared whole, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<fs::path> TextResources::Locate(std::string_view name) {
    if (!IsSafeName(name)) {
        Log::Warning("#TextResources# Refused resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    const fs::path assets = Paths::AssetsFolder();
    const std::string n(name);
    // Suffixes are appended to the string, since replace_extension would take the ".8" of "1.0.8"
    // for an extension.
    const std::array<fs::path, 4> candidates = {assets / "tables" / (n + ".tsv"), assets / (n + ".txt"),
                                                assets / (n + ".json"), assets / n};
    for (const auto& file : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // A match outside the folder ends the search; later candidates are not tried.
        if (!IsInside(assets, file)) {
            Log::Warning("#TextResources# Resource '" + n + "' leads outside the assets folder");
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

std::optional<std::string> TextResources::Load(std::string_view name) {
    auto file = Locate(name);
    if (!file) return std::nullopt;
    std::string error;
    auto text = Files::ReadAll(*file, &error);
    if (!text) Log::Warning("#TextResources# " + error);
    return text;
}

void TextResources::LoadAsync(std::string_view name, std::function<void(std::optional<std::string>)> done) {
    // The tables are small; reading now and completing on the next pump keeps the caller's
    // continuation off its own stack, as a real asynchronous load would.
    auto text = Load(name);
    // The lambda is mutable so that the text can be moved, not copied, into `done`.
    MainThread::Post([done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
}

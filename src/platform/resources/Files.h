#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// File operations for the game's own files (cache, preferences). Nothing here throws: each call
// reports failure by its result and, where asked, a readable reason in `error`.
class Files {
public:
    using Clock = std::chrono::system_clock;

    static bool Exists(const std::filesystem::path& path);

    // The whole file as bytes; nothing when it cannot be opened or read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);

    // Replaces the file so that a crash at any moment leaves either the old or the new content:
    // the data goes to a temporary file beside it, is flushed to disk, then renamed over the target.
    // Creates missing parent folders.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

    static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);
    static bool RemoveAll(const std::filesystem::path& path, std::string* error = nullptr);
    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);

    // Last modification time as wall-clock time (what a cache's age is measured from).
    static std::optional<Clock::time_point> LastWriteTime(const std::filesystem::path& path,
                                                          std::string* error = nullptr);
    static bool SetLastWriteTime(const std::filesystem::path& path, Clock::time_point time,
                                 std::string* error = nullptr);

    // Suffix of the temporary files WriteAtomic leaves behind when killed mid-write.
    static constexpr std::string_view TEMP_SUFFIX = ".tmp";
};

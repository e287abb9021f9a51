#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The persistent key-value preferences store: strings and integers by key, held in memory and
// written to one file by an explicit Save(). A save never loses the last good state (the file is
// replaced atomically). A file that cannot be read is reported, moved aside for recovery and the
// store starts empty; a key of the wrong kind is dropped alone, the file first copied aside. Main thread only.
class PlayerPrefs {
public:
    using Value = std::variant<std::string, int>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view FILE_NAME = "prefs.json";

    // Opens the store kept in `file`, reading what it holds.
    explicit PlayerPrefs(std::filesystem::path file);

    // The game's store in the user data folder, opened on first use.
    static PlayerPrefs& Default();
    // Forgets the default store so the next Default() reopens it (after the data folder moved).
    static void ResetDefault();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A key holding the other kind of value reads as the default.
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    int GetInt(std::string_view key, int def = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);

    // Writes every value to the file; false (with a warning) when it cannot be written, in which
    // case the file keeps its previous content.
    bool Save();

    const std::filesystem::path& File() const { return file; }

    // Store file text <-> values; nothing (and the reason) when the text is not a JSON object. A
    // key holding neither a text nor a 32-bit integer is left out with a warning and named in
    // `dropped`; the rest is kept.
    static std::optional<Values> Decode(std::string_view text, std::string* error = nullptr,
                                        std::vector<std::string>* dropped = nullptr);
    static std::string Encode(const Values& values);

private:
    void Load();
    void KeepAside(const std::string& reason);
    // Copies the file beside itself (a key was dropped, the next save would lose it).
    void CopyAside();
    std::filesystem::path AsidePath() const;

    std::filesystem::path file;
    Values values;
};

#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Built-in text resources by name, read from the assets folder. A name is a relative path without
// extension ("1.0.8", "BLADES", "intro/first"); it is looked up as assets/tables/<name>.tsv, then
// assets/<name>.txt, assets/<name>.json and assets/<name>. Names that are empty, absolute, hold a
// ".." part or a backslash, or that resolve (through links) outside the assets folder are refused.
class TextResources {
public:
    // The file a name stands for; nothing when the name is refused or no file exists.
    static std::optional<std::filesystem::path> Locate(std::string_view name);

    static std::optional<std::string> Load(std::string_view name);

    // Reads off the caller's frame: `done` runs on the main thread (MainThread::Post) with the text,
    // or nothing when the resource cannot be loaded.
    static void LoadAsync(std::string_view name, std::function<void(std::optional<std::string>)> done);

    // True when `name` may be looked up at all (see above); the check any table-given name passes
    // before it is joined to a folder.
    static bool IsSafeName(std::string_view name);
};

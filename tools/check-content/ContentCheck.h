#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

class LevelDef;

// Checks the release content as the game will load it: the level table "1.0.8", the development
// table "LEVELS", the knife table "BLADES" and the translations "1.0.8_TRANS", against the
// object, tray and knife templates in the assets folder. Each failure names its table, row and
// column.
class ContentCheck {
public:
    // The interface's rule for an intro's `icon`: the atlas picture it names, empty when the
    // name is refused. Without one, icons are only read, not looked up.
    using IntroIconRule = std::function<std::string(const std::string& icon)>;

    explicit ContentCheck(std::filesystem::path assets, IntroIconRule introIcon = {});

    // Runs every check; true when nothing failed.
    bool Run();
    const std::vector<std::string>& Failures() const { return failures; }

private:
    struct ObjectInfo {
        int submeshes = 0;                   // body materials of the sliceable object (one per submesh)
        std::vector<std::string> materials;  // their names, by submesh
        bool pattern = false;
    };

    void CheckLevels(const std::string& table, bool release);
    void CheckKnives();
    void CheckTranslations();
    bool ReadObject(const std::string& name, ObjectInfo& info);
    bool TemplateExists(const char* folder, const std::string& name) const;
    std::string ReadTable(const std::string& name);
    void Fail(const std::string& where, const std::string& what);
    void CheckIntroIcon(const std::string& where, const std::string& icon);
    // A level with a target or forbidden piece names it: the piece's material name is a word of
    // its instruction key or of an intro key (whose rows must then have every language).
    void CheckPiecesNamed(const std::string& row, const LevelDef& d, const ObjectInfo& info,
                          const std::vector<std::string>& introKeys);

    IntroIconRule introIcon;
    std::set<std::string> atlasPictures;  // read on the first icon
    bool atlasRead = false;

    std::filesystem::path assets;
    std::vector<std::string> failures;
    std::vector<std::string> usedKeys;  // translation keys the tables use, with where they are used
    std::vector<std::string> usedWhere;
};

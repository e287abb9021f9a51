/*
 * Parses the content tables with the game's own readers and tests each row for references and
 * goals that would not work in play. A failed test does not stop the run: Fail adds a line to one
 * shared list, and Run reports success only when that list stays empty. The level checks also
 * gather the translation keys they meet, with the place of each, and the translation check looks
 * those keys up, so it has to run last. Object templates are cached for the length of one level
 * table, the atlas index for the life of the checker.
 */
#include "ContentCheck.h"
#include "TabCells.h"

#include "content/Blades.h"
#include "content/GameDef.h"
#include "content/Levels.h"
#include "content/Translations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using Mode = GameDef::GameMode;

// Index i holds line i + 1 of the text. A newline at the end adds no empty last line, and an empty
// text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The {n} placeholders a text uses, as a set of their numbers.
std::set<int> Placeholders(const std::string& s) {
    // A set, so a translation may reorder or repeat placeholders and still match: "{0} of {1}" and
    // "{1}: {0}" both give 0 and 1.
    std::set<int> out;
    // The shortest placeholder, such as "{0}", takes three characters, so the scan can stop two
    // before the end.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '{') continue;
        size_t j = i + 1;
        int n = 0;
        bool digits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            n = n * 10 + (s[j++] - '0'), digits = true;
        // Only digits closed by a brace count: "{12}" adds 12, while "{}", "{a}" and an unclosed
        // "{3" add nothing.
        if (digits && j < s.size() && s[j] == '}') out.insert(n);
    }
    return out;
}

// A translation key as the tables write one: lower-case letters, digits and underscores.
bool IsKeyLike(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The switch has no default, so a compiler that warns about unhandled enumerators points at a mode
// added later; a value outside the enum falls through to "?".
const char* ModeName(Mode m) {
    switch (m) {
    case Mode::ZEN:
        return "ZEN";
    case Mode::SUBMESH_FIND:
        return "SUBMESH_FIND";
    case Mode::SUBMESH_CUT:
        return "SUBMESH_CUT";
    case Mode::SLICE_COUNT:
        return "SLICE_COUNT";
    case Mode::EQUAL_OBJECT:
        return "EQUAL_OBJECT";
    case Mode::EQUAL_SLICE:
        return "EQUAL_SLICE";
    case Mode::EQUAL_TARGET:
        return "EQUAL_TARGET";
    case Mode::SUM_SLICE:
        return "SUM_SLICE";
    }
    return "?";
}

}  // namespace

ContentCheck::ContentCheck(std::filesystem::path assetsFolder, IntroIconRule introIconRule)
    : introIcon(std::move(introIconRule)), assets(std::move(assetsFolder)) {}

// Records the failure and returns, so callers go on and one run lists as many problems as it can.
// A caller that cannot continue has to return by itself.
void ContentCheck::Fail(const std::string& where, const std::string& what) {
    failures.push_back(where + ": " + what);
}

// Turns the icon into a picture name through the interface's rule, then looks that name up in the
// atlas index. An empty rule switches the whole check off.
void ContentCheck::CheckIntroIcon(const std::string& where, const std::string& icon) {
    if (!introIcon) return;
    std::string picture = introIcon(icon);
    if (picture.empty()) {
        Fail(where, "icon '" + icon + "' is not a picture name of the intro set");
        return;
    }
    if (!atlasRead) {
        // Set before the read, so a missing or broken index is tried only once. The set then stays
        // empty and each icon is reported as having no picture.
        atlasRead = true;
        std::ifstream in(assets / "ui" / "sprites.json");
        // With exceptions turned off, bad or absent JSON comes back as a discarded value, which
        // the next test filters out.
        nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
        if (!index.is_discarded() && index.contains("sprites") && index["sprites"].is_object())
            for (auto& [name, sprite] : index["sprites"].items()) atlasPictures.insert(name);
    }
    if (!atlasPictures.count(picture))
        Fail(where, "icon '" + icon + "': no picture '" + picture + "' in ui/sprites.json");
}

// Returns the whole file, with line ends as stored. A missing file is reported here and gives an
// empty text, at which the callers return without a second failure.
std::string ContentCheck::ReadTable(const std::string& name) {
    std::ifstream in(assets / "tables" / (name + ".tsv"), std::ios::binary);
    if (!in) {
        Fail(name, "table file missing");
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The name must be a plain file name: one with a slash, a backslash or ".." counts as missing
// instead of being followed as a path.
bool ContentCheck::TemplateExists(const char* folder, const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    return std::filesystem::is_regular_file(assets / folder / (name + ".json"));
}

// Returns false in two cases: silently when there is no such template, which the caller reports,
// and with a failure when the JSON lacks a needed part. Count mismatches are reported but still
// return true, as the info is usable. On false, info may be partly filled.
bool ContentCheck::ReadObject(const std::string& name, ObjectInfo& info) {
    if (!TemplateExists("objects", name)) return false;
    try {
        std::ifstream in(assets / "objects" / (name + ".json"));
        nlohmann::json j = nlohmann::json::parse(in);
        // at() throws on a missing key, so a template of the wrong shape ends in the catch below
        // instead of needing a test for each step.
        const auto& so = j.at("root").at("components").at("SliceableObject");
        info.submeshes = static_cast<int>(so.at("materials").size());
        // A material that is not a string keeps its place as an empty name, so that the index in
        // the list remains the submesh number.
        for (const auto& m : so.at("materials"))
            info.materials.push_back(m.is_string() ? m.get<std::string>() : std::string());
        // contains() has to come first, because operator[] on a const JSON object must not be
        // asked for an absent key. A pattern counts only when its file exists, with the path taken
        // from the assets folder.
        info.pattern = so.contains("Pattern") && so["Pattern"].is_string() &&
                       std::filesystem::is_regular_file(assets / so["Pattern"].get<std::string>());
        if (so.at("materialsCross").size() != so.at("materials").size())
            Fail("objects/" + name, "materialsCross has not one cut-face material per submesh");
        // The mesh must have as many submeshes (primitives) as the object names materials.
        std::string mesh = j.at("root").at("mesh").get<std::string>();
        // A missing mesh file leaves a stream that fails to parse, so it too is reported by the
        // catch below.
        std::ifstream gin(assets / mesh);
        nlohmann::json g = nlohmann::json::parse(gin);
        size_t prims = g.at("meshes").at(0).at("primitives").size();
        if (static_cast<int>(prims) != info.submeshes)
            Fail("objects/" + name, "mesh " + mesh + " has " + std::to_string(prims) + " submeshes for " +
                                        std::to_string(info.submeshes) + " materials");
        return true;
    } catch (const std::exception& e) {
        Fail("objects/" + name, std::string("unreadable template: ") + e.what());
        return false;
    }
}

// Both tables get the checks of templates, goals and intros. The release flag adds those for title
// keys and named pieces, and the demands on the table as a whole: level counts, one level for each
// mode, and the order of mystery unlocks.
void ContentCheck::CheckLevels(const std::string& table, bool release) {
    std::string text = ReadTable(table);
    if (text.empty()) return;
    Levels levels;
    try {
        // A parse that returns false is reported and the checks go on with whatever was read; one
        // that throws ends the check of this table.
        if (!levels.Parse(text)) Fail(table, "no levels");
    } catch (const std::exception& e) {
        Fail(table, std::string("header: ") + e.what());
        return;
    }
    // Every enabled row of the sheet must come through the game's reader.
    std::set<int> parsed;
    // Mystery levels sit in a list of their own, so both lists are needed to tell whether a row
    // came through.
    for (auto* list : {&levels.Defs, &levels.MysteryDefs})
        for (auto& d : *list) parsed.insert(d->Id);
    auto lines = Lines(text);
    // The second line holds the column names and rows start at the third; the first line is not
    // looked at.
    if (lines.size() >= 2) {
        auto header = SplitTabs(lines[1]);
        // A missing column gives header.size(), one past the last index, so the length test below
        // skips rows no longer than the header instead of reading a wrong cell.
        auto col = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
        size_t cEnabled = col("ENABLED"), cId = col("ID");
        for (size_t i = 2; i < lines.size(); ++i) {
            auto cells = SplitTabs(lines[i]);
            if (cells.size() <= std::max(cEnabled, cId)) continue;
            std::string enabled = cells[cEnabled];
            std::transform(enabled.begin(), enabled.end(), enabled.begin(), ::toupper);
            if (enabled != "TRUE") continue;
            int id = std::atoi(cells[cId].c_str());
            if (!parsed.count(id))
                Fail(table + " line " + std::to_string(i + 1) + " ID " + cells[cId],
                     "row is dropped by the level reader");
        }
    }
    std::set<Mode> modes;
    std::map<std::string, ObjectInfo> objects;
    std::set<int> ids;
    // Runs for each level of both lists. The sets and the map outside it carry over from call to
    // call, so an ID shared by a normal and a mystery level is found, and an object used by many
    // levels is read once.
    auto check = [&](const LevelDef& d) {
        std::string row = table + " ID " + std::to_string(d.Id);
        if (!ids.insert(d.Id).second) Fail(row + " ID", "repeated");
        ObjectInfo info;
        if (!objects.count(d.Object)) {
            // Only a successful read is cached, so a broken template is tried and reported again
            // for each level that uses it.
            if (ReadObject(d.Object, info)) objects[d.Object] = info;
        }
        if (!objects.count(d.Object)) {
            Fail(row + " OBJECT", "no object template '" + d.Object + "'");
            // The checks below need the object's submesh count, so the row ends here; its mode is
            // not counted among those the table covers either.
            return;
        }
        info = objects[d.Object];
        if (!d.Board)
            Fail(row + " TRAY", "empty");
        else if (!TemplateExists("trays", d.Board->Model))
            Fail(row + " TRAY", "no tray template '" + d.Board->Model + "'");
        if (!TemplateExists("knives", d.Blade.Model))
            Fail(row + " KNIFE_MODEL", "no knife template '" + d.Blade.Model + "'");
        // Each key goes into usedKeys together with its place in usedWhere. The two lists must
        // grow in step, since CheckTranslations pairs them by index.
        if (release) {
            if (d.Title.empty())
                Fail(row + " TEXT", "no title key");
            else
                usedKeys.push_back(d.Title), usedWhere.push_back(row + " TEXT");
            if (!d.Instructions.empty()) usedKeys.push_back(d.Instructions), usedWhere.push_back(row + " TITLE");
        }
        std::vector<std::string> introKeys;
        // The first character that is not blank decides: anything but '{' makes the intro a key or
        // plain text. "intro_seed" needs a translation row, "Cut here!" does not. An intro of
        // blanks only goes to the JSON branch and fails there.
        if (!d.Intro.empty() && d.Intro.find_first_not_of(" \t") != std::string::npos &&
            d.Intro[d.Intro.find_first_not_of(" \t")] != '{') {
            // A bare key names the intro's text.
            if (IsKeyLike(d.Intro))
                introKeys.push_back(d.Intro), usedKeys.push_back(d.Intro), usedWhere.push_back(row + " INTRO");
        } else if (!d.Intro.empty()) {
            try {
                auto j = nlohmann::json::parse(d.Intro);
                // The checks below stay valid after this failure, because contains() is false for
                // a value that is not an object.
                if (!j.is_object()) Fail(row + " INTRO", "not a JSON object");
                // The texts the intro names by key must have their rows; other texts show as written.
                for (const char* field : {"text", "button"})
                    if (j.is_object() && j.contains(field) && j[field].is_string() &&
                        IsKeyLike(j[field].get<std::string>())) {
                        introKeys.push_back(j[field].get<std::string>());
                        usedKeys.push_back(introKeys.back());
                        usedWhere.push_back(row + " INTRO " + field);
                    }
                if (j.contains("icon")) {
                    // An empty icon text is accepted and not looked up.
                    std::string icon = j["icon"].is_string() ? j["icon"].get<std::string>() : "";
                    if (!j["icon"].is_string())
                        Fail(row + " INTRO", "icon is not a text");
                    else if (!icon.empty())
                        CheckIntroIcon(row + " INTRO", icon);
                }
            } catch (const std::exception& e) {
                Fail(row + " INTRO", std::string("unreadable JSON: ") + e.what());
            }
        }
        const GameDef& g = d.Game;
        modes.insert(g.mode);
        if (release) CheckPiecesNamed(row, d, info, introKeys);
        const int n = info.submeshes;
        // Pieces are numbered by submesh: an object with 3 materials has the pieces 0, 1 and 2.
        auto validPiece = [&](int t) { return t >= 0 && t < n; };
        for (int t : g.targets)
            if (!validPiece(t)) Fail(row + " TARGETS", std::to_string(t) + " is not a piece of " + d.Object);
        // Unlike TARGETS, this list may hold -1, which CheckPiecesNamed passes over as the tray.
        for (int t : g.targetsLose)
            if (t != -1 && !validPiece(t))
                Fail(row + " TARGETS_LOSE", std::to_string(t) + " is not a piece of " + d.Object);
        if (g.UsePattern && !info.pattern) Fail(row + " USE_PATTERN", d.Object + " has no pattern strip");
        std::string m = std::string(" (") + ModeName(g.mode) + ")";
        switch (g.mode) {
        case Mode::SUBMESH_FIND:
            if (g.targets.empty()) Fail(row + " TARGETS", "no hidden pieces to find" + m);
            // With three targets a goal of 1, 2 or 3 passes and 4 fails, as there would be nothing
            // left to find.
            if (g.goalInt < 1 || g.goalInt > static_cast<int>(g.targets.size()))
                Fail(row + " GOAL", "needs 1 to " + std::to_string(g.targets.size()) + " finds" + m);
            for (int t : g.targets)
                if (t == 0) Fail(row + " TARGETS", "the outer piece is no hidden piece" + m);
            break;
        case Mode::SUBMESH_CUT:
            if (g.targets.empty()) Fail(row + " TARGETS", "no pieces to cut" + m);
            if (g.goalInt < 1) Fail(row + " GOAL", "no score to reach" + m);
            break;
        case Mode::SLICE_COUNT:
            if (g.goalInt < 1) Fail(row + " GOAL", "no slice count" + m);
            // Compared only when a limit is set: goal 5 with limit 4 fails, goal 5 with limit 0
            // passes.
            if (g.cutLimit > 0 && g.cutLimit < g.goalInt) Fail(row + " CUT_LIMIT", "fewer cuts than the goal" + m);
            break;
        case Mode::EQUAL_OBJECT:
        case Mode::EQUAL_SLICE:
        case Mode::EQUAL_TARGET:
            if (g.cutLimit < 1) Fail(row + " CUT_LIMIT", "an equal-size goal needs a cut limit" + m);
            if (g.sigma <= 0.0f) Fail(row + " SIGMA", "no tolerance" + m);
            // The three equal-size modes share the tests above; only this one also needs a size to
            // aim at.
            if (g.mode == Mode::EQUAL_TARGET && g.goalFloat <= 0.0f) Fail(row + " GOAL", "no target size" + m);
            break;
        case Mode::SUM_SLICE:
            if (g.goalFloat <= 0.0f || g.goalFloat >= 1.0f)
                Fail(row + " GOAL", "the share must lie between 0 and 1" + m);
            if (g.sigma <= 0.0f) Fail(row + " SIGMA", "no tolerance" + m);
            break;
        case Mode::ZEN:
            break;
        }
        // What remains after these exclusions are the three EQUAL modes and SUM_SLICE, which
        // compare sizes and so need to know what is measured.
        if (g.mode != Mode::ZEN && g.mode != Mode::SUBMESH_FIND && g.mode != Mode::SUBMESH_CUT &&
            g.modeValue == SliceValueType::NONE && g.mode != Mode::SLICE_COUNT)
            Fail(row + " MODE_VALUE", std::string("a size goal needs THICKNESS or WEIGHT") + m);
        if (d.IsMystery()) {
            if (d.RewardUnlock <= 0) Fail(row + " REWARD_UNLOCK", "a mystery object gives no coins");
        }
    };
    for (auto& d : levels.Defs) check(*d);
    for (auto& d : levels.MysteryDefs) check(*d);
    if (!release) return;
    if (levels.Defs.size() < 40) Fail(table, std::to_string(levels.Defs.size()) + " levels, fewer than 40");
    if (levels.MysteryDefs.size() < 6)
        Fail(table, std::to_string(levels.MysteryDefs.size()) + " mystery levels, fewer than 6");
    // The list is written out by hand, so a new mode has to be added here as well as in ModeName,
    // or its absence from the table goes unreported.
    for (Mode mode : {Mode::ZEN, Mode::SUBMESH_FIND, Mode::SUBMESH_CUT, Mode::SLICE_COUNT, Mode::EQUAL_OBJECT,
                      Mode::EQUAL_SLICE, Mode::EQUAL_TARGET, Mode::SUM_SLICE})
        if (!modes.count(mode)) Fail(table + " MODE", std::string("no level of mode ") + ModeName(mode));
    // Equal neighbours pass: unlocks of 3, 5, 5 are fine, while 3, 5, 4 reports the third.
    // Starting at 1 also covers an empty list.
    for (size_t i = 1; i < levels.MysteryDefs.size(); ++i)
        if (levels.MysteryDefs[i]->MysteryUnlock < levels.MysteryDefs[i - 1]->MysteryUnlock)
            Fail(table + " ID " + std::to_string(levels.MysteryDefs[i]->Id) + " MYSTERY_UNLOCK",
                 "lower than the mystery object before it");
}

void ContentCheck::CheckPiecesNamed(const std::string& row, const LevelDef& d, const ObjectInfo& info,
                                    const std::vector<std::string>& introKeys) {
    std::vector<std::string> keys = introKeys;
    if (!d.Instructions.empty()) keys.push_back(d.Instructions);
    auto named = [&](const std::string& material) {
        for (const std::string& key : keys) {
            std::istringstream words(key);
            std::string word;
            // Keys are cut at underscores and a whole word must match: "find_the_seed" names the
            // material "seed" but not "see".
            while (std::getline(words, word, '_'))
                if (word == material) return true;
        }
        return false;
    };
    auto check = [&](int piece, const char* column, const char* what) {
        if (piece < 0 || piece >= static_cast<int>(info.materials.size())) return;  // the tray, or reported above
        const std::string& material = info.materials[static_cast<size_t>(piece)];
        // A material without a readable name cannot be looked for, so it is passed over.
        if (!material.empty() && !named(material))
            Fail(row + " " + column, std::string("the ") + what + " piece " + std::to_string(piece) + " (" + material +
                                         ") is named neither by the instruction key nor by an intro key");
    };
    for (int t : d.Game.targets) check(t, "TARGETS", "target");
    for (int t : d.Game.targetsLose) check(t, "TARGETS_LOSE", "forbidden");
}

void ContentCheck::CheckKnives() {
    std::string text = ReadTable("BLADES");
    if (text.empty()) return;
    Blades blades;
    try {
        if (!blades.Parse(text)) Fail("BLADES", "no knives");
    } catch (const std::exception& e) {
        Fail("BLADES", std::string("header: ") + e.what());
        return;
    }
    // Prices must rise strictly in table order among the knives for sale. A price of 0 or less is
    // not for sale and leaves lastPrice alone: 100, 0, 250 passes, 100, 0, 100 fails.
    int forSale = 0, lastPrice = 0;
    std::set<int> ids;
    for (auto& d : blades.Defs) {
        std::string row = "BLADES ID " + std::to_string(d->Id);
        if (!ids.insert(d->Id).second) Fail(row + " ID", "repeated");
        if (!TemplateExists("knives", d->Model)) Fail(row + " KNIFE_MODEL", "no knife template '" + d->Model + "'");
        if (d->Price > 0) {
            ++forSale;
            if (d->Price <= lastPrice) Fail(row + " PRICE", "not above the price of the knife before it in the shop");
            // Updated after a failure too, so each price is held against its direct forerunner:
            // 300, 200, 250 reports only the 200.
            lastPrice = d->Price;
        }
    }
    if (blades.Defs.size() < 8) Fail("BLADES", std::to_string(blades.Defs.size()) + " knives, fewer than 8");
    if (forSale < 7) Fail("BLADES PRICE", "only " + std::to_string(forSale) + " knives for sale");
}

// Tests the table itself first, then whether each key gathered by CheckLevels has a row in it.
void ContentCheck::CheckTranslations() {
    std::string text = ReadTable("1.0.8_TRANS");
    if (text.empty()) return;
    auto lines = Lines(text);
    if (lines.size() < 2) {
        Fail("1.0.8_TRANS", "no header");
        return;
    }
    auto header = SplitTabs(lines[1]);
    auto col = [&](std::string_view name) -> int {
        auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    };
    int cId = col("ID"), cGroup = col("GROUP"), cEn = col("EN");
    if (cId < 0 || cGroup < 0 || cEn < 0) {
        Fail("1.0.8_TRANS", "header lacks ID, GROUP or EN");
        return;
    }
    std::vector<std::pair<std::string, int>> languages;
    // A missing language column is reported once and left out of the list, so that it does not
    // fail again on each row.
    for (auto code : Translations::languages) {
        int c = col(code);
        if (c < 0)
            Fail("1.0.8_TRANS column " + std::string(code), "missing");
        else
            languages.emplace_back(std::string(code), c);
    }
    std::set<std::string> keys;
    std::map<std::string, int> congrats;
    for (size_t i = 2; i < lines.size(); ++i) {
        auto cells = SplitTabs(lines[i]);
        // A row may have fewer cells than the header; the absent ones read as empty.
        auto cell = [&](int c) {
            return c >= 0 && c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : std::string();
        };
        std::string group = cell(cGroup);
        // A row with a group is no key row. Those of CONGRATS are counted by language, other
        // groups are passed over, and none of them can satisfy a used key.
        if (!group.empty()) {
            std::transform(group.begin(), group.end(), group.begin(), ::toupper);
            if (group == "CONGRATS")
                for (auto& [code, c] : languages)
                    if (!cell(c).empty()) ++congrats[code];
            continue;
        }
        // A row without an ID goes by its English text, so that text is what a table must use as
        // its key.
        std::string key = cell(cId).empty() ? cell(cEn) : cell(cId);
        if (key.empty()) continue;
        std::string row = "1.0.8_TRANS row " + key;
        if (!keys.insert(key).second) Fail(row, "key repeated (the first row wins)");
        auto en = Placeholders(cell(cEn));
        for (auto& [code, c] : languages) {
            std::string t = cell(c);
            // Empty text is tested first, so a missing translation is not also reported for its
            // placeholders.
            if (t.empty())
                Fail(row + " column " + code, "no text");
            else if (Placeholders(t) != en)
                Fail(row + " column " + code, "placeholders differ from EN");
        }
    }
    for (auto& [code, c] : languages)
        if (congrats[code] < 3) Fail("1.0.8_TRANS GROUP CONGRATS column " + code, "fewer than 3 phrases");
    for (size_t i = 0; i < usedKeys.size(); ++i)
        if (!keys.count(usedKeys[i])) Fail(usedWhere[i], "key '" + usedKeys[i] + "' has no row in 1.0.8_TRANS");
}

bool ContentCheck::Run() {
    // Starting from empty lists lets Run be called again without carrying over old failures or
    // keys.
    failures.clear();
    usedKeys.clear();
    usedWhere.clear();
    CheckLevels("1.0.8", true);
    CheckLevels("LEVELS", false);
    CheckKnives();
    // Must follow both CheckLevels calls, which fill the list of used keys.
    CheckTranslations();
    return failures.empty();
}

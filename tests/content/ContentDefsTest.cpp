/*
 * Checks how tab-separated tables become level, knife and tray definitions, and how a running
 * level number picks a row once the table is used up. The helpers build table text in memory:
 * Level supplies one row of cells, LevelTable lays rows out under a fixed header, and
 * NumberedLevels gives a plain table of any length. Tests pass the text to Parse and compare the
 * resulting definitions and captured log lines, because Parse still returns true when it drops a
 * row. A log capture has to exist before the call whose messages it checks.
 */
#include "ContentTestSupport.h"
#include "content/BladeData.h"
#include "content/Blades.h"
#include "content/LevelData.h"
#include "content/Levels.h"
#include "content/RandomList.h"
#include "content/Settings.h"
#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

// Builds a level table from rows given as column -> cell; columns not named stay empty.
std::string LevelTable(const std::vector<std::map<std::string, std::string>>& rows) {
    // Cells are written in this order, and a key that is not listed here is silently left out of
    // the text, so a new column has to be added here before a test can use it.
    const std::vector<std::string> columns = {"ENABLED",     "ID",          "SORT_ID",     "OBJECT",   "MYSTERY_UNLOCK",
                                              "TEXT",        "MODE",        "GOAL",        "TRAY",     "TRAY_SPEED",
                                              "TARGETS",     "KNIFE_MODEL", "KNIFE_RANGE", "BACK_TOP", "THICKNESS",
                                              "REMOVE_CUTS", "MODE_VALUE"};
    std::string text = "Levels\n";
    for (size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
    text += "\n";
    for (const auto& row : rows) {
        for (size_t i = 0; i < columns.size(); ++i) {
            auto it = row.find(columns[i]);
            text += (i ? "\t" : "") + (it == row.end() ? std::string() : it->second);
        }
        text += "\n";
    }
    return text;
}

// Gives a row that parses into a level as it stands. Entries in extra replace these cells, so an
// empty string blanks a default, as the rows without ID or OBJECT do.
std::map<std::string, std::string> Level(int id, std::map<std::string, std::string> extra = {}) {
    std::map<std::string, std::string> row = {
        {"ENABLED", "TRUE"}, {"ID", std::to_string(id)}, {"SORT_ID", "0"}, {"OBJECT", "Loaf"}, {"TRAY", "TrayWood"}};
    for (auto& [k, v] : extra) row[k] = v;
    return row;
}

// Ids run from 1 in table order with equal SORT_ID, so an id read back from GetLevel is also the
// row's position in the table.
std::string NumberedLevels(int count) {
    std::vector<std::map<std::string, std::string>> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(Level(i));
    return LevelTable(rows);
}

// A file that cannot be opened gives an empty string rather than an error; Parse then returns
// false, which is where the calling test stops.
std::string ReadAsset(const std::string& name) {
    auto path = SourceDir() / "assets" / "tables" / (name + ".tsv");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ContentDefsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    PlayerPrefs prefs{folder.Path() / "prefs.json"};
    Quillfen::Slicer::Settings settings{prefs};
};

}  // namespace

// Only an unlock value above 0 makes a mystery level: 5 and 7 do, while an empty cell, 0 and -2
// leave a normal one. Among the mystery rows id 4 (SORT_ID 2) comes before id 2 (SORT_ID 9), the
// reverse of table order.
TEST_F(ContentDefsTest, LevelAndMysterySplit) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(LevelTable({
        Level(1),
        Level(2, {{"MYSTERY_UNLOCK", "5"}, {"SORT_ID", "9"}}),
        Level(3, {{"MYSTERY_UNLOCK", "0"}}),
        Level(4, {{"MYSTERY_UNLOCK", "7"}, {"SORT_ID", "2"}}),
        Level(5, {{"MYSTERY_UNLOCK", "-2"}}),
    })));
    ASSERT_EQ(levels.Defs.size(), 3u);
    EXPECT_EQ(levels.Defs[0]->Id, 1);
    EXPECT_EQ(levels.Defs[1]->Id, 3);
    EXPECT_EQ(levels.Defs[2]->Id, 5);
    ASSERT_EQ(levels.MysteryDefs.size(), 2u);
    EXPECT_EQ(levels.MysteryDefs[0]->Id, 4) << "mystery levels are ordered by SortId";
    EXPECT_EQ(levels.MysteryDefs[1]->Id, 2);
    EXPECT_TRUE(levels.MysteryDefs[0]->IsMystery());
    EXPECT_EQ(levels.GetMystery(2), levels.MysteryDefs[1]);
    EXPECT_EQ(levels.GetMystery(1), nullptr) << "normal levels are not mystery objects";
}

TEST_F(ContentDefsTest, RowsThatProduceNoLevel) {
    LogCapture log;
    Levels levels(&settings);
    // Each row but the last breaks one rule: not enabled, no id, no object, a negative id, a path
    // instead of a name (twice), or a range with two numbers instead of three. A bad row costs
    // only itself.
    ASSERT_TRUE(levels.Parse(LevelTable({
        Level(1, {{"ENABLED", ""}}),
        Level(2, {{"ID", ""}}),
        Level(3, {{"OBJECT", ""}}),
        Level(-3),
        Level(4, {{"OBJECT", "../../etc/passwd"}}),
        Level(5, {{"KNIFE_MODEL", "/abs"}}),
        Level(6, {{"KNIFE_RANGE", "1,2"}}),
        Level(7),
    })));
    ASSERT_EQ(levels.Defs.size(), 1u);
    EXPECT_EQ(levels.Defs[0]->Id, 7);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "refused name '../../etc/passwd'"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Error parsing data @id=8"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Levels# Parsed 1 levels"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Levels# Parsed 0 mystery levels"));
}

TEST_F(ContentDefsTest, EmptyTablesWarn) {
    LogCapture log;
    Levels levels(&settings);
    Blades blades;
    EXPECT_FALSE(levels.Parse(""));
    EXPECT_FALSE(blades.Parse(""));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Levels# No data"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#Blades# No data"));
    EXPECT_EQ(levels.GetLevel(1), nullptr);
    // A column named twice is a fault of the whole table, so it throws instead of being logged and
    // skipped like a bad row.
    EXPECT_THROW(levels.Parse("t\nID\tID\n1\t1\n"), TSVParser::HeaderError);
}

TEST_F(ContentDefsTest, LevelRowFields) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(LevelTable({
        Level(1, {{"TEXT", "lvl_title_1"},
                  {"BACK_TOP", "#FF0000"},
                  {"THICKNESS", "0.05,0.3,2"},
                  {"KNIFE_MODEL", "KnifeSaw"},
                  {"KNIFE_RANGE", "-1,1,0.2"},
                  {"REMOVE_CUTS", "false"},
                  {"TRAY_SPEED", "0.75"},
                  {"MODE_VALUE", "WEIGHT"}}),
        Level(2, {{"TRAY", ""}}),
    })));
    ASSERT_EQ(levels.Defs.size(), 2u);
    const LevelDef& a = *levels.Defs[0];
    EXPECT_EQ(a.Title, "lvl_title_1");
    EXPECT_EQ(a.Object, "Loaf");
    EXPECT_EQ(a.MysteryIcon, "Loaf");
    EXPECT_FALSE(a.RemoveCuts);
    EXPECT_EQ(a.Thickness, glm::vec3(0.05f, 0.3f, 2.0f));
    // No column in this table sets Bend or Resolution, so these are the values a definition gets
    // without them; the tray's Acceleration below is the same case.
    EXPECT_EQ(a.Bend, glm::vec2(0.01f, 0.2f));
    EXPECT_EQ(a.Resolution, glm::ivec2(20, 0));
    EXPECT_EQ(a.Colors.ColorTop, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a.Colors.ColorUIBorder, glm::vec4(0, 0, 0, 1));
    EXPECT_NEAR(a.Colors.ColorUISuccess.g, 0xED / 255.0f, 1e-6);
    ASSERT_TRUE(a.Board.has_value());
    EXPECT_EQ(a.Board->Model, "TrayWood");
    EXPECT_FLOAT_EQ(a.Board->Speed, 0.75f);
    EXPECT_FLOAT_EQ(a.Board->Acceleration, 0.1f);
    EXPECT_EQ(a.Blade.Model, "KnifeSaw");
    EXPECT_EQ(a.Blade.Icon, "blades/KnifeSaw");
    // A knife described inside a level row is not an entry of the knife table, so it carries -1
    // instead of a table id.
    EXPECT_EQ(a.Blade.Id, -1);
    EXPECT_EQ(a.Blade.Range, glm::vec3(-1, 1, 0.2f));
    EXPECT_EQ(a.Game.modeValue, SliceValueType::WEIGHT);
    EXPECT_FALSE(levels.Defs[1]->Board.has_value()) << "a row without TRAY has no tray";
    EXPECT_EQ(levels.Defs[1]->Blade.Range, glm::vec3(0, 0, 0.1f));
}

TEST_F(ContentDefsTest, GoalColumnReadByMode) {
    struct Case {
        const char* mode;
        const char* goal;
        int goalInt;
        float goalFloat;
    };
    // The mode decides how GOAL is read. Count modes take a whole number, so 2.5 is not rounded
    // but leaves 0. EQUAL_TARGET and SUM_SLICE take a fraction, 0.5 for SUM_SLICE when the cell is
    // empty. The other modes ignore the 7.
    const Case cases[] = {
        {"SLICE_COUNT", "5", 5, 0.0f},      {"SUBMESH_FIND", "2", 2, 0.0f},
        {"SUBMESH_CUT", "3", 3, 0.0f},      {"SLICE_COUNT", "2.5", 0, 0.0f},
        {"EQUAL_TARGET", "0.25", 0, 0.25f}, {"SUM_SLICE", "0.4", 0, 0.4f},
        {"SUM_SLICE", "", 0, 0.5f},         {"ZEN", "7", 0, 0.0f},
        {"EQUAL_OBJECT", "7", 0, 0.0f},     {"EQUAL_SLICE", "7", 0, 0.0f},
    };
    for (const Case& c : cases) {
        Levels levels(&settings);
        ASSERT_TRUE(levels.Parse(LevelTable({Level(1, {{"MODE", c.mode}, {"GOAL", c.goal}})})));
        ASSERT_EQ(levels.Defs.size(), 1u);
        const GameDef& g = levels.Defs[0]->Game;
        EXPECT_EQ(EnumName(g.mode), c.mode);
        EXPECT_EQ(g.goalInt, c.goalInt) << c.mode << " " << c.goal;
        EXPECT_FLOAT_EQ(g.goalFloat, c.goalFloat) << c.mode << " " << c.goal;
    }
    // A mode written in small letters keeps ZEN, with the warning, and the level stays.
    LogCapture log;
    Levels levels(&settings);
    levels.Parse(LevelTable({Level(1, {{"MODE", "slice_count"}, {"GOAL", "4"}})}));
    ASSERT_EQ(levels.Defs.size(), 1u);
    EXPECT_EQ(levels.Defs[0]->Game.mode, GameDef::GameMode::ZEN);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Illegal ENUM value 'slice_count' @GameDef, column MODE"));
}

TEST_F(ContentDefsTest, GetLevelWithGrouping) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(NumberedLevels(52)));
    // With blocks of five, 52 rows hold ten full blocks. The two rows left over are not used, so
    // the cycle is 50 levels long and level 51 already opens the first shuffled page.
    settings.SetLevelGrouping(5);
    for (int level = 1; level <= 50; ++level) EXPECT_EQ(levels.GetLevel(level)->Id, level);
    EXPECT_EQ(levels.GetLevel(0)->Id, 1);
    EXPECT_EQ(levels.GetLevel(-4)->Id, 1);

    // Past the table: page 1 of the shuffle over rows 1..50, blocks of five kept in order.
    // Expected values come from an independent implementation of the generator.
    const int expected[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 6, 7, 8, 9, 10};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels.GetLevel(51 + i)->Id, expected[i]) << "level " << 51 + i;
    // Levels 51 to 300 cover five shuffled pages. Whole blocks move, so a level keeps its place
    // within its block: level 51 gives id 21, and 20 % 5 equals 50 % 5.
    for (int level = 51; level <= 300; ++level) {
        int id = levels.GetLevel(level)->Id;
        EXPECT_LE(id, 50) << "rows 51 and 52 are never served";
        EXPECT_EQ((id - 1) % 5, (level - 1) % 5) << "order inside a block is kept";
    }
}

TEST_F(ContentDefsTest, GetLevelShuffleWithoutGrouping) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(NumberedLevels(10)));
    // Levels 11 to 20 form page 1 and 21 to 30 page 2, each with its own order. A change to the
    // generator or the sort fails here.
    const int expected[] = {10, 9, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 5, 1, 2, 3, 4, 6, 8, 7};
    std::vector<int> firstPass;
    for (int i = 0; i < 20; ++i) {
        int id = levels.GetLevel(11 + i)->Id;
        EXPECT_EQ(id, expected[i]) << "level " << 11 + i;
    }
    // Each page is a permutation of the whole table.
    for (int page = 1; page < 6; ++page) {
        std::vector<int> seen;
        for (int i = 0; i < 10; ++i) seen.push_back(levels.GetLevel(page * 10 + i + 1)->Id);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[i], i + 1);
    }
    // Same order, same level, also after the index was rebuilt for other pages.
    EXPECT_EQ(levels.GetLevel(14)->Id, 5);
}

TEST_F(ContentDefsTest, GetLevelWithTableShorterThanGroup) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(NumberedLevels(3)));
    settings.SetLevelGrouping(5);
    // Three rows do not fill one block of five, so there is no block to shuffle and the table
    // simply repeats: level 4 gives id 1 and level 12 gives id 3.
    for (int level = 1; level <= 12; ++level) EXPECT_EQ(levels.GetLevel(level)->Id, (level - 1) % 3 + 1);
}

TEST(RandomListTest, RebuildsOnlyWhenThePageChanges) {
    std::vector<int> values(12);
    for (int i = 0; i < 12; ++i) values[i] = 100 + i;
    RandomList<int> list(values);
    // The page is the index divided by the length: 13 / 12 and 20 / 12 are 1, 30 / 12 is 2.
    int a = list.GetElement(13, 3);
    EXPECT_EQ(list.Page(), 1);
    EXPECT_EQ(list.Length(), 12);
    // This has to be a copy: a reference would show the list's current state, and the comparison
    // below could not fail.
    auto indexes = list.Indexes();
    int b = list.GetElement(20, 3);
    EXPECT_EQ(list.Page(), 1);
    ASSERT_EQ(list.Indexes().size(), indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(list.Indexes()[i].idx, indexes[i].idx);
    list.GetElement(30, 3);
    EXPECT_EQ(list.Page(), 2);
    // Going back from page 2 rebuilds page 1, and it must come out the same: the order depends on
    // the page, not on earlier calls.
    EXPECT_EQ(list.GetElement(13, 3), a);
    EXPECT_EQ(list.GetElement(20, 3), b);
    // Entries of one block share one draw and the sort keeps them in ascending idx.
    for (size_t i = 0; i + 1 < list.Indexes().size(); ++i) {
        const auto& x = list.Indexes()[i];
        const auto& y = list.Indexes()[i + 1];
        EXPECT_TRUE(x.rand < y.rand || (x.rand == y.rand && x.idx < y.idx));
    }
}

TEST_F(ContentDefsTest, ZenGoalInZenMode) {
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(LevelTable({Level(1, {{"MODE", "SLICE_COUNT"}, {"GOAL", "5"}})})));
    // Game() is asked again after each switch because its answer follows the settings at that
    // moment: zen mode replaces the row's SLICE_COUNT and goal 5 with ZEN and 0.
    LevelData data(1, levels.Defs[0], &settings);
    EXPECT_EQ(data.Game().mode, GameDef::GameMode::SLICE_COUNT);
    EXPECT_EQ(data.Game().goalInt, 5);
    settings.SetZenMode(true);
    EXPECT_EQ(data.Game().mode, GameDef::GameMode::ZEN);
    EXPECT_FALSE(data.Game().UsePattern);
    EXPECT_EQ(data.Game().goalInt, 0);
    settings.SetZenMode(false);
    settings.SetHasChallenge(false);
    EXPECT_EQ(data.Game().mode, GameDef::GameMode::ZEN) << "no challenge mode means zen";
}

TEST_F(ContentDefsTest, KnifeTable) {
    LogCapture log;
    Blades blades;
    // Knife 3 is not enabled, knife 4 has no model and knife 5 names a path, so they are dropped.
    // The other two swap places by SORT_ID, 0 before 2.
    ASSERT_TRUE(blades.Parse("Knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\tKNIFE_RANGE\n"
                             "TRUE\t1\t2\tKnifeSaw\t100\t-1,1,0.3\n"
                             "TRUE\t2\t0\tKnifeChef\t0\t\n"
                             "\t3\t1\tKnifeSaber\t50\t\n"
                             "TRUE\t4\t1\t\t50\t\n"
                             "TRUE\t5\t3\t..\\x\t50\t\n"));
    ASSERT_EQ(blades.Defs.size(), 2u);
    EXPECT_EQ(blades.Defs[0]->Id, 2) << "sorted by SortId";
    EXPECT_EQ(blades.Defs[1]->Icon, "blades/KnifeSaw");
    EXPECT_EQ(blades.Defs[1]->Range, glm::vec3(-1, 1, 0.3f));
    EXPECT_EQ(blades.Defs[0]->Range, glm::vec3(0, 0, 0.1f));
    EXPECT_EQ(blades.GetDef(1), blades.Defs[1]);
    EXPECT_EQ(blades.GetDef(3), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Blades# Parsed 2 blades"));
    blades.Destroy();
    EXPECT_TRUE(blades.Defs.empty());
}

TEST_F(ContentDefsTest, DebugTexts) {
    BoardDef board;
    board.Model = "TrayWood";
    EXPECT_EQ(board.ToString(), "[BoardDef Model:TrayWood Offset:(0.00, 0.00, 0.00) Speed:0.5 Acceleration:0.1]");
    BladeDef blade;
    blade.Id = 3;
    blade.Model = "KnifeSaw";
    blade.Offset = glm::vec3(0, 0.5f, 0);
    EXPECT_EQ(blade.ToString(),
              "[BladeDef id:3 Model:KnifeSaw Offset:(0.00, 0.50, 0.00) SortId:0 Price:0 Offset:(0.00, 0.50, 0.00) "
              "Sharpness:0.5 Intensity:1 Speed:1 Range:(0.00, 0.00, 0.10) Rotate:0]");
    BladeData data(std::make_shared<const BladeDef>(blade), BladeData::BladeState::UNLOCKED);
    EXPECT_EQ(data.ToString(), "[BladeData id=3 sortId=0 model=KnifeSaw state=UNLOCKED]");
    LevelDef level;
    level.Id = 4;
    level.Object = "Cake";
    level.Title = "t";
    EXPECT_EQ(level.ToString().rfind("[LevelDef id:4 sortId:-1 object:Cake text:t board: blade:[BladeDef id:0", 0), 0u);
    EXPECT_NE(level.ToString().find(" thickness:(0.01, 0.20, 1.00) ]"), std::string::npos);
}

TEST_F(ContentDefsTest, StarterTablesParseCleanly) {
    // The capture spans all three tables, so the loop at the end fails on a warning or error from
    // any of them.
    LogCapture log;
    Levels levels(&settings);
    ASSERT_TRUE(levels.Parse(ReadAsset("1.0.8")));
    std::set<GameDef::GameMode> modes;
    for (const auto& def : levels.Defs) {
        modes.insert(def->Game.mode);
        EXPECT_TRUE(def->Board.has_value()) << def->ToString();
    }
    EXPECT_EQ(modes.size(), EnumNames<GameDef::GameMode>::Members.size()) << "every goal mode has a level";
    EXPECT_GE(levels.MysteryDefs.size(), 2u);

    Levels dev(&settings);
    ASSERT_TRUE(dev.Parse(ReadAsset("LEVELS")));
    EXPECT_FALSE(dev.Defs.empty());

    Blades blades;
    ASSERT_TRUE(blades.Parse(ReadAsset("BLADES")));
    std::set<std::string> models;
    for (const auto& def : blades.Defs) models.insert(def->Model);
    for (const char* kind : {"KnifeChef", "KnifeSaw", "KnifeSaber", "KnifeChainsaw"})
        EXPECT_EQ(models.count(kind), 1u) << "each knife type has its base knife: " << kind;
    EXPECT_GE(models.size(), 8u);

    for (const auto& e : log.Lines()) {
        EXPECT_NE(e.level, LogLevel::WARNING) << e.text;
        EXPECT_NE(e.level, LogLevel::ERROR) << e.text;
    }
}

// A level naming an object, tray or knife the game does not have used to be kept and leave an
// empty scene: with the assets' templates checked, its row is refused where it is read.
TEST(LevelsTest, RowsNamingMissingTemplatesAreRefusedWithTheirCell) {
    struct Case {
        const char* object;
        const char* tray;
        const char* knife;
        const char* warning;
    };
    // Each case spoils one cell of the first row. The last shows that names are checked by kind:
    // KnifeChef exists as a knife but is refused as an object. Empty tray and knife cells,
    // accepted without a template check, are refused too.
    const Case cases[] = {
        {"NoSuchObject", "TrayWood", "KnifeChef", "column OBJECT: there is no object 'NoSuchObject'"},
        {"Loaf", "NoSuchTray", "KnifeChef", "column TRAY: there is no tray 'NoSuchTray'"},
        {"Loaf", "", "KnifeChef", "column TRAY: no tray named"},
        {"Loaf", "TrayWood", "NoSuchKnife", "column KNIFE_MODEL: there is no knife 'NoSuchKnife'"},
        {"Loaf", "TrayWood", "", "column KNIFE_MODEL: no knife named"},
        {"KnifeChef", "TrayWood", "KnifeChef", "column OBJECT: there is no object 'KnifeChef'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        LogCapture log;
        Levels levels;
        levels.SetTemplateCheck(Levels::AssetTemplates());
        const std::string text = std::string("L\nENABLED\tID\tSORT_ID\tOBJECT\tTRAY\tKNIFE_MODEL\n") + "TRUE\t1\t0\t" +
                                 c.object + "\t" + c.tray + "\t" + c.knife + "\nTRUE\t2\t0\tRoll\tTrayWood\tKnifeSaw\n";
        ASSERT_TRUE(levels.Parse(text, "downloaded"));
        ASSERT_EQ(levels.Defs.size(), 1u);
        EXPECT_EQ(levels.Defs[0]->Id, 2);
        EXPECT_EQ(levels.GetLevel(1)->Object, "Roll") << "the first level is a playable one";
        // The 2 in the message is the line index of the refused first row, not the id 2 of the row
        // that stays.
        EXPECT_TRUE(log.Has(LogLevel::WARNING, std::string("@id=2: Table downloaded, row 2, ") + c.warning));
    }
}

TEST(LevelsTest, AHeaderLackingLevelColumnsIsReported) {
    LogCapture log;
    Levels levels;
    ASSERT_TRUE(levels.Parse("L\nENABLED\tID\tSORT_ID\tOBJECT\tGOAL\nTRUE\t1\t0\tLoaf\t3\n"));
    ASSERT_EQ(levels.Defs.size(), 1u);
    EXPECT_EQ(levels.Defs[0]->Game.mode, GameDef::GameMode::ZEN);
    int at = log.IndexOf("#Levels# Table levels has no column ");
    // IndexOf is negative when nothing matches; stopping here keeps the cast below from turning
    // that into a huge index.
    ASSERT_GE(at, 0);
    const std::string& line = log.Lines()[static_cast<size_t>(at)].text;
    // The comma ends the name, so MODE_VALUE in the list cannot pass for MODE.
    EXPECT_NE(line.find("MODE,"), std::string::npos) << line;
    EXPECT_NE(line.find("TRAY"), std::string::npos) << line;
    EXPECT_EQ(line.find("GOAL"), std::string::npos) << line;
}

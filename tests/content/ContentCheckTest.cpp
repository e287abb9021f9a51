// The content check on a small assets folder with one fault of each kind: every fault is named
// by table, row and column, and a complete folder passes.
#include "ContentCheck.h"
#include "ContentTestSupport.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Cells are matched to columns by position, so each row has to supply all 19 in this order. In
// these tables TEXT holds the key of the level's title, and TITLE the key of its instruction.
const char* LEVEL_HEADER = "ENABLED\tID\tSORT_ID\tTEXT\tTITLE\tINTRO\tMYSTERY_UNLOCK\tREWARD_"
                           "UNLOCK\tOBJECT\tMODE\tMODE_VALUE\tUSE_PATTERN\tTARGETS\t"
                           "TARGETS_LOSE\tCUT_LIMIT\tSIGMA\tGOAL\tTRAY\tKNIFE_MODEL";

// Gives each test its own small assets folder. The usual pattern is to write a complete set of
// tables with WriteComplete, overwrite the ones under test, and then run the check on the folder.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path src = SourceDir() / "assets";
        // Only one object, one tray and two knives are copied, so names such as 'Plum' and
        // 'TrayBrass' are sure to have no template.
        for (const char* f :
             {"objects/Cake.json", "objects/Cake.gltf", "objects/Cake.bin", "textures/cake_pattern.png",
              "trays/TrayWood.json", "knives/KnifeChef.json", "knives/KnifeSaw.json", "ui/sprites.json"}) {
            // copy_file does not create folders, so the parent must exist first.
            fs::create_directories((assets() / f).parent_path());
            fs::copy_file(src / f, assets() / f);
        }
        fs::create_directories(assets() / "tables");
    }
    fs::path assets() const { return folder.Path() / "assets"; }
    void Write(const std::string& table, const std::string& text) {
        // Opening the stream empties an existing file, so a later Write replaces the whole table.
        // The file is closed at the end of the statement, before a check reads it.
        std::ofstream(assets() / "tables" / (table + ".tsv")) << text;
    }
    // Fills the ENABLED column, so the cells passed in begin with the ID.
    std::string Row(const std::string& cells) { return "TRUE\t" + cells + "\n"; }

    // Levels whose every need is met, knives on sale at rising prices and full translations.
    void WriteComplete() {
        std::string levels = std::string("levels\n") + LEVEL_HEADER + "\n";
        const char* modes[] = {"ZEN",          "SUBMESH_FIND", "SUBMESH_CUT",  "SLICE_COUNT",
                               "EQUAL_OBJECT", "EQUAL_SLICE",  "EQUAL_TARGET", "SUM_SLICE"};
        // The check reports fewer than 40 levels and any mode without a level. 40 rows over 8
        // modes give five of each: row 1 is SUBMESH_FIND and row 8 comes round to ZEN.
        for (int i = 1; i <= 40; ++i) {
            std::string mode = modes[i % 8];
            // The two SUBMESH modes need pieces to look for; the others leave the cell empty. The
            // goal depends on the mode too: 0.2 for EQUAL_TARGET, 0.5 for SUM_SLICE and 1
            // otherwise.
            std::string targets = mode == "SUBMESH_FIND" || mode == "SUBMESH_CUT" ? "3" : "";
            std::string goal = mode == "EQUAL_TARGET" ? "0.2" : mode == "SUM_SLICE" ? "0.5" : "1";
            // Piece 3 of the cake is its coin, which the instruction names.
            levels += Row(std::to_string(i) + "\t0\tt\tinstr_coin\t\t0\t0\tCake\t" + mode + "\tTHICKNESS\tTRUE\t" +
                          targets + "\t3\t2\t0.1\t" + goal + "\tTrayWood\tKnifeChef");
        }
        // Mystery levels have a SORT_ID above 0 and values in both unlock columns: m = 3 gives ID
        // 103, SORT_ID 3, MYSTERY_UNLOCK 30 and REWARD_UNLOCK 50.
        for (int m = 1; m <= 6; ++m)
            levels += Row(std::to_string(100 + m) + "\t" + std::to_string(m) + "\tt\t\t\t" + std::to_string(10 * m) +
                          "\t50\tCake\tZEN\tNONE\tFALSE\t\t\t0\t0\t\tTrayWood\tKnifeChef");
        Write("1.0.8", levels);
        Write("LEVELS", std::string("dev\n") + LEVEL_HEADER + "\n" +
                            Row("1\t0\tt\t\t\t0\t0\tCake\tZEN\tNONE\tFALSE\t\t\t0\t0\t\tTrayWood\tKnifeChef"));
        std::string knives = "knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\n";
        // Prices run from 0 to 700 in steps of 100, since each knife must cost more than the one
        // before it.
        for (int k = 0; k < 8; ++k)
            knives += Row(std::to_string(k) + "\t" + std::to_string(k) + "\tKnifeChef\t" + std::to_string(100 * k));
        Write("BLADES", knives);
        std::string head = "texts\nID\tGROUP\tEN\tDEBUG\tZH-TW\tZH-CN\tFR\tDE\tIT\tJP\tKO\tPT-BR\tRU\tES-ES\tTR\n";
        // Writes the same text into all 13 language columns, so no column is empty and the
        // placeholders match those of EN. Adding a language to the header means raising this
        // count.
        auto full = [](const std::string& key, const std::string& group, const std::string& text) {
            std::string r = key + "\t" + group;
            for (int i = 0; i < 13; ++i) r += "\t" + text;
            return r + "\n";
        };
        // The CONGRATS rows have a group but no key. Three of them are written because the check
        // wants at least 3 phrases in every language.
        Write("1.0.8_TRANS", head + full("t", "", "Title {0}") + full("instr", "", "Cut") +
                                 full("instr_coin", "", "Not the coin") + full("intro_coin", "", "A coin inside") +
                                 full("", "CONGRATS", "Yes!") + full("", "CONGRATS", "Nice!") +
                                 full("", "CONGRATS", "Good!"));
    }
    // Looks for part of a message, so a test can name the table, row and column without repeating
    // the full wording, and other failures in the list do no harm.
    bool Has(const ContentCheck& c, const std::string& text) {
        auto& f = c.Failures();
        return std::any_of(f.begin(), f.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }

    ScratchFolder folder;
};

TEST_F(ContentCheckTest, CompleteContentPasses) {
    WriteComplete();
    ContentCheck check(assets());
    EXPECT_TRUE(check.Run());
    // Prints every fault that was found, so a failed run shows what is wrong and not only that Run
    // returned false.
    for (auto& f : check.Failures()) ADD_FAILURE() << f;
}

TEST_F(ContentCheckTest, EachFaultIsNamedByRowAndColumn) {
    WriteComplete();
    // Rows 1 to 3 carry one planned fault each: an unknown object, a SUBMESH_FIND level without
    // targets, and piece 7, which the cake does not have. Row 4 combines a title key without a
    // row, cut-off JSON, a cut limit of 0 and an unknown tray. Four rows are also too few and
    // leave modes such as SUM_SLICE without a level.
    std::string levels =
        std::string("levels\n") + LEVEL_HEADER + "\n" +
        Row("1\t0\tt\tinstr\t\t0\t0\tPlum\tZEN\tNONE\tFALSE\t\t\t0\t0\t\tTrayWood\tKnifeChef") +
        Row("2\t0\tt\tinstr\t\t0\t0\tCake\tSUBMESH_FIND\tNONE\tFALSE\t\t\t0\t0\t1\tTrayWood\tKnifeChef") +
        Row("3\t0\tt\tinstr\t\t0\t0\tCake\tSLICE_COUNT\tNONE\tFALSE\t\t7\t0\t0\t3\tTrayWood\tKnifeChef") +
        Row("4\t0\tnope\tinstr\t{\"text\":\t0\t0\tCake\tEQUAL_SLICE\tTHICKNESS\tFALSE\t\t\t0\t0."
            "1\t\tTrayBrass\tKnifeChef");
    Write("1.0.8", levels);
    // The second knife costs 200 after one at 300, which breaks the rule of rising prices.
    Write("BLADES",
          "knives\nENABLED\tID\tSORT_ID\tKNIFE_MODEL\tPRICE\nTRUE\t0\t0\tKnifeChef\t300\nTRUE\t1\t1\tKnifeSaw\t200\n");
    // The DE cell is empty, the RU cell lacks the {0} that EN has, and there are no CONGRATS rows
    // at all.
    Write("1.0.8_TRANS",
          "texts\nID\tGROUP\tEN\tDEBUG\tZH-TW\tZH-CN\tFR\tDE\tIT\tJP\tKO\tPT-BR\tRU\tES-ES\tTR\n"
          "t\t\tTitle {0}\t[t {0}]\tA {0}\tA {0}\tA {0}\t\tA {0}\tA {0}\tA {0}\tA {0}\tA\tA {0}\tA {0}\n");
    ContentCheck check(assets());
    // A single run has to report all of the faults below, so the check must go on after the first
    // one.
    EXPECT_FALSE(check.Run());
    EXPECT_TRUE(Has(check, "1.0.8 ID 1 OBJECT: no object template 'Plum'"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 2 TARGETS: no hidden pieces to find"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 3 TARGETS_LOSE: 7 is not a piece of Cake"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 TRAY: no tray template 'TrayBrass'"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 CUT_LIMIT: an equal-size goal needs a cut limit"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 INTRO: unreadable JSON"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 TEXT: key 'nope' has no row in 1.0.8_TRANS"));
    EXPECT_TRUE(Has(check, "1.0.8 MODE: no level of mode SUM_SLICE"));
    EXPECT_TRUE(Has(check, "fewer than 40"));
    EXPECT_TRUE(Has(check, "BLADES ID 1 PRICE: not above the price of the knife before it"));
    EXPECT_TRUE(Has(check, "1.0.8_TRANS row t column DE: no text"));
    EXPECT_TRUE(Has(check, "1.0.8_TRANS row t column RU: placeholders differ from EN"));
    EXPECT_TRUE(Has(check, "1.0.8_TRANS GROUP CONGRATS column JP: fewer than 3 phrases"));
}

TEST_F(ContentCheckTest, TargetAndForbiddenPiecesAreNamedByTheLevelsTexts) {
    WriteComplete();
    std::string levels = std::string("levels\n") + LEVEL_HEADER + "\n";
    struct Case {
        const char* instructions;
        const char* intro;
        const char* targets;
        const char* targetsLose;
    };
    // The numbers in the notes are the level IDs used in the expected messages, so a new case
    // belongs at the end.
    const Case cases[] = {
        {"instr", "", "", "3"},                          // 1: the coin is forbidden and named nowhere
        {"instr", R"({"text":"intro_coin"})", "", "3"},  // 2: the intro's key names it
        {"instr_coin", "", "", "3"},                     // 3: the instruction's key names it
        {"instr", "", "3", ""},                          // 4: a target named nowhere
        {"instr", "intro_coin", "3", "-1"},              // 5: a bare intro key names it; the tray needs no name
        {"instr", R"({"text":"intro_gone"})", "", ""},   // 6: an intro key without a row
    };
    int id = 0;
    for (const Case& c : cases)
        levels += Row(std::to_string(++id) + "\t0\tt\t" + c.instructions + "\t" + c.intro +
                      "\t0\t0\tCake\tSUBMESH_CUT\tNONE\tFALSE\t" + c.targets + "\t" + c.targetsLose +
                      "\t0\t0\t1\tTrayWood\tKnifeChef");
    Write("1.0.8", levels);
    ContentCheck check(assets());
    // The result is not looked at: six levels are fewer than 40, so the run fails anyway. Only the
    // messages about the named pieces matter here.
    check.Run();
    EXPECT_TRUE(Has(check, "1.0.8 ID 1 TARGETS_LOSE: the forbidden piece 3 (coin) is named neither"));
    EXPECT_FALSE(Has(check, "1.0.8 ID 2 TARGETS_LOSE: the forbidden"));
    EXPECT_FALSE(Has(check, "1.0.8 ID 3 TARGETS_LOSE: the forbidden"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 TARGETS: the target piece 3 (coin) is named neither"));
    EXPECT_FALSE(Has(check, "1.0.8 ID 5 TARGETS: the target"));
    // -1 stands for the tray, which needs no name in the texts, so this row must have no
    // TARGETS_LOSE message of any kind.
    EXPECT_FALSE(Has(check, "1.0.8 ID 5 TARGETS_LOSE"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 6 INTRO text: key 'intro_gone' has no row in 1.0.8_TRANS"));
}

TEST_F(ContentCheckTest, IntroIconsAreLookedUpByTheInterfacesRule) {
    WriteComplete();
    std::string levels = std::string("levels\n") + LEVEL_HEADER + "\n";
    // One icon for each outcome, in ID order: a known picture, a name that the rule refuses, a
    // plain name without a picture, and a number where a text belongs.
    const char* intros[] = {R"({"icon":"hand"})", R"({"icon":"../../etc/passwd"})", R"({"icon":"plum"})",
                            R"({"icon":3})"};
    for (int i = 0; i < 4; ++i)
        levels += Row(std::to_string(i + 1) + "\t0\tt\tinstr\t" + intros[i] +
                      "\t0\t0\tCake\tZEN\tNONE\tFALSE\t\t\t0\t0\t\tTrayWood\tKnifeChef");
    Write("1.0.8", levels);
    // A stand-in for the dialog's rule: plain names only.
    ContentCheck check(
        assets(), [](const std::string& icon) { return icon.find('/') == std::string::npos ? icon : std::string(); });
    // The rule passed in returns an empty string to refuse a name. Row 2 therefore fails on the
    // rule itself, while 'plum' gets through it and fails only at the lookup in ui/sprites.json.
    check.Run();
    EXPECT_FALSE(Has(check, "1.0.8 ID 1 INTRO"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 2 INTRO: icon '../../etc/passwd' is not a picture name of the intro set"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 3 INTRO: icon 'plum': no picture 'plum' in ui/sprites.json"));
    EXPECT_TRUE(Has(check, "1.0.8 ID 4 INTRO: icon is not a text"));
}

}  // namespace

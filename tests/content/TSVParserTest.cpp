/*
 * Follows tab-separated text through TSVParser to finished records: splitting into title, header
 * and rows, converting cells, and reporting what cannot be read. Records are made in two ways.
 * ParseAttributes fills fields from the table a type returns from Bindings(), while hand-written
 * callbacks pull values out of a Line with Get. The two treat bad vectors differently: a bound
 * field keeps its whole default, whereas Get turns an unreadable part into 0 and throws when there
 * are too few parts. Bad rows are logged and skipped, but a bad header throws out of Parse.
 */
#include "content/TSVParser.h"
#include "ContentTestSupport.h"

#include <clocale>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum class Fruit { APPLE, PEAR };

}  // namespace

// A specialisation has to be declared in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and opened again after. The strings are what a cell must
// contain, letter for letter.
template <>
struct EnumNames<Fruit> {
    static constexpr std::array Members{std::pair{std::string_view("APPLE"), Fruit::APPLE},
                                        std::pair{std::string_view("PEAR"), Fruit::PEAR}};
};

namespace {

// A record with one field of every kind the binder converts.
struct Sample {
    // The defaults differ from the values the tests expect to read, so a field that was left alone
    // can be told from one that was filled. Changing one changes expected results further down,
    // such as 7 for Weight and 3 for Count.
    int Id = -1;
    std::string Name = "none";
    std::string Label;
    bool Flag = false;
    float Weight = 7.0f;
    int Count = 3;
    glm::vec2 Pair{9.0f, 9.0f};
    glm::vec3 Triple{1.0f, 2.0f, 3.0f};
    glm::ivec2 Cells{4, 4};
    glm::vec4 Tint{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<int> Ints;
    std::vector<float> Floats;
    // PEAR, the second member, is the default so that reading APPLE is a visible change.
    Fruit Kind = Fruit::PEAR;
    // The binder has no conversion for double; the field is here to trigger that error.
    double Unsupported = 2.5;

    static const TSVParser::BindingTable<Sample>& Bindings() {
        using P = TSVParser;
        // The first entry is the name that enumeration warnings print as "@Sample", and nullopt
        // means no row filter. A binding without options looks for a column named after the field;
        // the third option is a pattern whose {0} is replaced by the cell, so "knife" becomes
        // "icons/knife.png".
        static const P::BindingTable<Sample> table{
            "Sample",
            std::nullopt,
            {
                P::Bind("Id", &Sample::Id, {"ID", P::REQUIRED}),
                P::Bind("Name", &Sample::Name),  // column named after the field
                P::Bind("Label", &Sample::Label, {"NAME_LABEL", P::OPTIONAL, "icons/{0}.png"}),
                P::Bind("Flag", &Sample::Flag, {"FLAG"}),
                P::Bind("Weight", &Sample::Weight, {"WEIGHT"}),
                P::Bind("Count", &Sample::Count, {"COUNT"}),
                P::Bind("Pair", &Sample::Pair, {"PAIR"}),
                P::Bind("Triple", &Sample::Triple, {"TRIPLE"}),
                P::Bind("Cells", &Sample::Cells, {"CELLS"}),
                P::Bind("Tint", &Sample::Tint, {"TINT"}),
                P::Bind("Ints", &Sample::Ints, {"INTS"}),
                P::Bind("Floats", &Sample::Floats, {"FLOATS"}),
                P::Bind("Kind", &Sample::Kind, {"KIND"}),
                P::Bind("Unsupported", &Sample::Unsupported, {"ODD"}),
            }};
        return table;
    }
};

// Only rows whose ENABLED cell is true become records.
struct Filtered {
    int Id = 0;
    static const TSVParser::BindingTable<Filtered>& Bindings() {
        // The table is a function-local static, built on the first call and returned by reference
        // afterwards.
        static const TSVParser::BindingTable<Filtered> table{
            "Filtered", TSVParser::Filter{"ENABLED"}, {TSVParser::Bind("Id", &Filtered::Id, {"ID"})}};
        return table;
    }
};

// The flag Parse returns tells whether the text formed a table, not whether any row was read: it
// is true for a header without rows and also when rows were dropped. Pass a pointer to receive it.
std::vector<Sample> ParseSamples(const std::string& text, bool* result = nullptr) {
    std::vector<Sample> out;
    bool ok = TSVParser::Parse<Sample>(text, &out, TSVParser::ParseAttributes<Sample>);
    if (result) *result = ok;
    return out;
}

// One row under the given header cells.
std::string Table(const std::string& header, const std::string& row) {
    // The title comes first, so this row is number 2 in warnings, which count lines from 0.
    return "notes\n" + header + "\n" + row + "\n";
}

}  // namespace

TEST(TSVParserTest, TextsWithoutRows) {
    LogCapture log;
    // Starts as true so that the false expected next must come from the parser.
    bool ok = true;
    EXPECT_TRUE(ParseSamples("", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Cannot parse data. Text is empty or null: "));

    EXPECT_TRUE(ParseSamples("only a title", &ok).empty());
    EXPECT_FALSE(ok);
    // A header counts only once a line break closes it. The same text with a final "\n" is
    // accepted just below.
    EXPECT_TRUE(ParseSamples("title\nID\tName", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ParseSamples("title\nID\tName\n", &ok).empty());
    EXPECT_TRUE(ok) << "a title and a header make a valid, empty table";
}

TEST(TSVParserTest, LineBreaksAndBlankLines) {
    // CR LF, lone CR and lone LF mixed; blank lines between and after rows are skipped.
    const std::string text = "title\r\nID\tName\r1\ta\n\n2\tb\r\n\r\n\r3\tc\r\n\n";
    // The double break after row 1 and the run of breaks after row 2 leave empty lines between
    // records, yet none of them turns into a record.
    auto rows = ParseSamples(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "a");
    EXPECT_EQ(rows[1].Name, "b");
    EXPECT_EQ(rows[2].Name, "c");
}

TEST(TSVParserTest, LineOfSpacesIsARow) {
    // Only a line with no characters at all is blank. Three spaces make a row with one cell, and
    // that cell is kept untrimmed instead of giving way to "default".
    struct SpaceRow {
        std::string Name = "default";
        static const TSVParser::BindingTable<SpaceRow>& Bindings() {
            static const TSVParser::BindingTable<SpaceRow> table{
                "SpaceRow", std::nullopt, {TSVParser::Bind("Name", &SpaceRow::Name)}};
            return table;
        }
    };
    std::vector<SpaceRow> rows;
    TSVParser::Parse<SpaceRow>("t\nName\n   \n", &rows, TSVParser::ParseAttributes<SpaceRow>);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "   ");
}

TEST(TSVParserTest, ShortLongRowsAndEmptyHeaderCells) {
    // The unnamed second column still takes up a position: the "x" under it is ignored, and Name
    // is read from the third cell.
    const std::string header = "ID\t\tName\tCOUNT";
    // Short row: COUNT missing -> default. Long row: surplus cells ignored.
    auto rows = ParseSamples("t\n" + header + "\n1\tx\tshort\n2\tx\tlong\t5\textra\tmore\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "short");
    EXPECT_EQ(rows[0].Count, 3);
    EXPECT_EQ(rows[1].Count, 5);

    // Length() counts the empty cell too, so COUNT has index 3.
    TSVParser::Header h({"ID", "", "Name", "COUNT"});
    int idx = -1;
    EXPECT_EQ(h.Length(), 4);
    EXPECT_FALSE(h.GetIdx("", idx)) << "an empty header cell is not addressable";
    EXPECT_TRUE(h.GetIdx("COUNT", idx));
    EXPECT_EQ(idx, 3);
}

TEST(TSVParserTest, DuplicateColumnNameFailsTheTable) {
    // Unlike a bad row, which is logged and skipped, a repeated column name throws to the caller,
    // because it makes every lookup of that name ambiguous.
    EXPECT_THROW(ParseSamples("t\nID\tName\tID\n1\ta\t2\n"), TSVParser::HeaderError);
    // Two empty header cells are no repetition.
    EXPECT_NO_THROW(ParseSamples("t\nID\t\t\tName\n1\t\t\ta\n"));
}

TEST(TSVParserTest, RequiredColumn) {
    LogCapture log;
    // The first row has an empty ID cell. For a required column that counts as undefined, so the
    // row is dropped and the next one is still read.
    auto rows = ParseSamples("t\nID\tName\n\tnoid\n5\twith\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 5);
    EXPECT_TRUE(log.Has(LogLevel::INFO, "Value not defined on column: ID"));
    // A header without the required column drops every row.
    EXPECT_TRUE(ParseSamples("t\nName\nx\n").empty());
}

TEST(TSVParserTest, BooleanCells) {
    struct Case {
        const char* cell;
        bool expected;
    };
    // Only the word "true" counts, in any mix of upper and lower case. The cell is not trimmed, so
    // " true" gives false.
    for (Case c : {Case{"true", true}, Case{"TRUE", true}, Case{"True", true}, Case{"tRuE", true}, Case{"1", false},
                   Case{"yes", false}, Case{"x", false}, Case{" true", false}}) {
        auto rows = ParseSamples(Table("ID\tFLAG", std::string("1\t") + c.cell));
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        EXPECT_EQ(rows[0].Flag, c.expected) << "cell '" << c.cell << "'";
    }
}

TEST(TSVParserTest, NumberCells) {
    // Each text goes into both a float and an int column, which shows where the two conversions
    // part.
    struct Case {
        const char* cell;
        float weight;  // 7 is the field's default
        int count;     // 3 is the field's default
    };
    // The whole cell must be a number, apart from spaces around it. "1.5e2" is 150 as a float but
    // no integer, so Count stays 3; "99999999999" fits a float but not an int. Hexadecimal, "inf"
    // and "nan" are refused, and a comma is never a decimal point.
    const Case cases[] = {
        {"1.5", 1.5f, 3}, {"1.5e2", 150.0f, 3}, {"  2.25  ", 2.25f, 3}, {"-4", -4.0f, -4},
        {"+8", 8.0f, 8},  {"1,5", 7.0f, 3},     {"abc", 7.0f, 3},       {"1.5x", 7.0f, 3},
        {".5", 0.5f, 3},  {"12", 12.0f, 12},    {" 42 ", 42.0f, 42},    {"0x10", 7.0f, 3},
        {"inf", 7.0f, 3}, {"nan", 7.0f, 3},     {"--1", 7.0f, 3},       {"99999999999", 99999999999.0f, 3},
    };
    for (const Case& c : cases) {
        auto rows = ParseSamples(Table("ID\tWEIGHT\tCOUNT", std::string("1\t") + c.cell + "\t" + c.cell));
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        EXPECT_FLOAT_EQ(rows[0].Weight, c.weight) << "float cell '" << c.cell << "'";
        EXPECT_EQ(rows[0].Count, c.count) << "int cell '" << c.cell << "'";
    }
}

TEST(TSVParserTest, NumbersIgnoreTheProcessLocale) {
    // A locale with ',' as decimal point must not change how tables read.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the buffer the pointer refers
    // to.
    std::string saved = previous ? previous : "C";
    // setlocale returns null and changes nothing when a locale is not installed; French is tried
    // only if German is missing.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    auto rows = ParseSamples(Table("ID\tWEIGHT\tTRIPLE", "1\t1.25\t0.5,1.5,2.5"));
    // Restored before the first assertion: a failing ASSERT leaves the function at once and would
    // pass the changed locale on to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked in the C locale only";
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0].Weight, 1.25f);
    EXPECT_FLOAT_EQ(rows[0].Triple.z, 2.5f);
}

TEST(TSVParserTest, VectorAndArrayCells) {
    auto rows = ParseSamples(Table("ID\tPAIR\tTRIPLE\tCELLS\tINTS\tFLOATS", "1\t1,5\t4,5\t7,8,9\t3,x,5\t0.5,y"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Pair, glm::vec2(1.0f, 5.0f)) << "'1,5' in a vector column is two parts";
    EXPECT_EQ(rows[0].Triple, glm::vec3(1.0f, 2.0f, 3.0f)) << "too few parts keep the whole default";
    EXPECT_EQ(rows[0].Cells, glm::ivec2(7, 8)) << "extra parts are ignored";
    // In a list an unreadable part becomes 0 and keeps its place, so the 5 stays at index 2. A
    // bound vector falls back as a whole instead.
    EXPECT_EQ(rows[0].Ints, (std::vector<int>{3, 0, 5}));
    EXPECT_EQ(rows[0].Floats, (std::vector<float>{0.5f, 0.0f}));

    // A part that is not a number keeps the whole vector at its default.
    rows = ParseSamples(Table("ID\tTRIPLE", "1\t1,q,3"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Triple, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(TSVParserTest, TextAndColourCells) {
    auto rows = ParseSamples(Table("ID\tName\tNAME_LABEL\tTINT", "1\tBread\tknife\t#FF8000"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Bread");
    EXPECT_EQ(rows[0].Label, "icons/knife.png");
    // Six digits are red, green and blue in hexadecimal: FF is 255/255, 80 is 128/255, and alpha
    // is then 1.
    EXPECT_FLOAT_EQ(rows[0].Tint.r, 1.0f);
    EXPECT_NEAR(rows[0].Tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(rows[0].Tint.a, 1.0f);

    // In turn: no leading '#', four digits, letters that are not hexadecimal, ten digits. Each
    // leaves Tint at its opaque black default.
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "#FF800000FF"}) {
        rows = ParseSamples(Table("ID\tTINT", std::string("1\t") + bad));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Tint, glm::vec4(0, 0, 0, 1)) << bad;
    }
    // With eight digits the last pair is alpha, here 128/255 or about 0.5.
    rows = ParseSamples(Table("ID\tTINT", "1\t#00000080"));
    EXPECT_NEAR(rows[0].Tint.a, 128 / 255.0f, 1e-6);
}

TEST(TSVParserTest, EnumerationCells) {
    LogCapture log;
    auto rows = ParseSamples(Table("ID\tKIND", "1\tAPPLE"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Kind, Fruit::APPLE);
    EXPECT_FALSE(log.Has(LogLevel::WARNING, "Illegal ENUM"));

    // Names must match exactly: another case, a member's number and a trailing space are all
    // refused.
    for (const char* bad : {"apple", "0", "APPLE "}) {
        // Without this, a warning from the previous spelling would still be in the log when the
        // next one is checked.
        log.Clear();
        rows = ParseSamples(Table("ID\tKIND", std::string("1\t") + bad));
        ASSERT_EQ(rows.size(), 1u) << "the record is kept";
        EXPECT_EQ(rows[0].Kind, Fruit::PEAR);
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "Illegal ENUM value '" + std::string(bad) +
                                                   "' @Sample, column KIND\nline: [Line '1, " + bad + "']"));
    }
}

TEST(TSVParserTest, UnsupportedFieldTypeIsAnError) {
    LogCapture log;
    // The cell itself is a good number; it is the field's type that is refused. The record is kept
    // with 2.5, and the message is an error, since the fault lies in the binding and not in the
    // data.
    auto rows = ParseSamples(Table("ID\tODD", "1\t4.5"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Unsupported, 2.5);
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "Not supported on double"));
}

TEST(TSVParserTest, RowFilter) {
    std::vector<Filtered> rows;
    // The filter follows the rule for boolean cells, so an empty cell, "false" and "yes" all drop
    // their rows, leaving IDs 1 and 4.
    TSVParser::Parse<Filtered>("t\nENABLED\tID\ntrue\t1\n\t2\nfalse\t3\nTRUE\t4\nyes\t5\n", &rows,
                               TSVParser::ParseAttributes<Filtered>);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, 1);
    EXPECT_EQ(rows[1].Id, 4);
    rows.clear();
    TSVParser::Parse<Filtered>("t\nID\n1\n", &rows, TSVParser::ParseAttributes<Filtered>);
    EXPECT_TRUE(rows.empty()) << "without the filter column no row passes";
}

TEST(TSVParserTest, LineAccessors) {
    // Eleven columns but ten cells in the line below: SHORT exists in the header and has nothing
    // in this row.
    TSVParser::Header header({"S", "B", "F", "I", "V3", "V2", "IV3", "C", "R", "A", "SHORT"});
    TSVParser::Line line({"text", "TRUE", "2.5", "-7", "1,2,3", "4,x", "5,6,7", "#00FF00", "90,0,0", "1,2,z"}, header);

    EXPECT_EQ(line.Get("S", "def"), "text");
    EXPECT_EQ(line.Get("missing", "def"), "def");
    EXPECT_EQ(line.Get("SHORT", "def"), "def") << "the row is shorter than the header";
    EXPECT_TRUE(line.Get("B", false));
    EXPECT_FLOAT_EQ(line.Get("F", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(line.Get("S", 9.0f), 9.0f);
    EXPECT_EQ(line.Get("I", 0), -7);
    EXPECT_EQ(line.Get("F", 11), 11) << "2.5 is not an integer";
    EXPECT_EQ(line.Get("V3", glm::vec3(0)), glm::vec3(1, 2, 3));
    // "4,x" has enough parts for a vec2, so only the bad part is replaced. A bound field would
    // have kept its whole default.
    EXPECT_EQ(line.Get("V2", glm::vec2(9)), glm::vec2(4, 0)) << "an unreadable part becomes 0";
    EXPECT_EQ(line.Get("IV3", glm::ivec3(0)), glm::ivec3(5, 6, 7));
    EXPECT_EQ(line.Get("C", glm::vec4(0)), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(line.Get("S", glm::vec4(0.5f)), glm::vec4(0.5f));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity. The cell holds three angles in
    // degrees.
    glm::quat r = line.Get("R", glm::quat(1, 0, 0, 0));
    glm::vec3 up = r * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-5) << "90 degrees about x turn up into forward";
    // The number of parts is what decides here: with two, a rotation returns the default, even
    // though "x" is unreadable too. A vec3 read from the same cell throws.
    EXPECT_EQ(line.Get("V2", glm::quat(1, 0, 0, 0)), glm::quat(1, 0, 0, 0)) << "two parts: default";
    EXPECT_EQ(line.GetIntArray("A"), (std::vector<int>{1, 2, 0}));
    // An absent column gives an empty optional, which a caller can tell from a list without
    // numbers.
    EXPECT_FALSE(line.GetIntArray("missing").has_value());
    EXPECT_EQ(line.GetFloatArray("V2"), (std::vector<float>{4.0f, 0.0f}));
    // Cells are joined with a comma and a space, while the commas inside a cell stay as they were.
    EXPECT_EQ(line.ToString(), "[Line 'text, TRUE, 2.5, -7, 1,2,3, 4,x, 5,6,7, #00FF00, 90,0,0, 1,2,z']");

    // Too few parts for a vector, or an unreadable rotation part, fail the row.
    EXPECT_THROW(line.Get("V2", glm::vec3(0)), TSVParser::RowError);
    EXPECT_THROW(line.Get("S", glm::ivec2(0)), TSVParser::RowError);
    // "1,2,z" has the three parts a rotation needs, so the unreadable "z" fails the row, where the
    // integer list above took it as 0.
    EXPECT_THROW(line.Get("A", glm::quat(1, 0, 0, 0)), TSVParser::RowError);
}

// A quarter turn about every axis tells the six orders of the turns apart: turned about z, then x,
// then y, x stays x and y goes to z (every other order moves one of them elsewhere).
TEST(TSVParserTest, RotationTurnsAboutZThenXThenY) {
    TSVParser::Header header({"R"});
    // Followed by hand: about z, x goes to y; about x, y goes to z; about y, z goes back to x. The
    // y axis goes to -x, stays there during the turn about x, and ends at z.
    glm::quat r = TSVParser::Line({"90,90,90"}, header).Get("R", glm::quat(1, 0, 0, 0));
    glm::vec3 x = r * glm::vec3(1, 0, 0), y = r * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(x, glm::vec3(1, 0, 0)), 0.0f, 1e-5f) << x.x << "," << x.y << "," << x.z;
    EXPECT_NEAR(glm::distance(y, glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << y.x << "," << y.y << "," << y.z;
}

TEST(TSVParserTest, FailedRowIsReportedAndSkipped) {
    LogCapture log;
    // A record without bindings: its own Parse reads the line. Get throws RowError for "1,2", and
    // TSVParser::Parse catches it, logs it and goes on to the next row.
    struct Strict {
        glm::vec3 Where{0};
        static std::optional<Strict> Parse(const TSVParser::Line& line, const std::any&) {
            return Strict{line.Get("WHERE", glm::vec3(0))};
        }
    };
    std::vector<Strict> rows;
    bool ok = TSVParser::Parse<Strict>("t\nWHERE\n1,2,3\n1,2\n\n4,5,6\n", &rows, Strict::Parse);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Where, glm::vec3(4, 5, 6));
    // Lines count from 0 with title and header included, so "1,2" is number 3. The empty line is
    // number 4 and is skipped without a report.
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Error parsing data @id=3: "));
    EXPECT_FALSE(log.HasText("@id=4"));
}

TEST(TSVParserTest, EveryTruncatedPrefixReadsSafely) {
    const std::string text = "title\r\nID\tName\tWEIGHT\tTRIPLE\tINTS\tKIND\tTINT\r\n"
                             "1\tone\t1.5\t1,2,3\t4,5\tAPPLE\t#112233\r\n2\ttwo\t2\t3,4\t6\tPEAR\t#44556677\n";
    // Runs from the empty text up to and including the full one, so cuts fall inside the CR LF
    // pair, names, numbers and colours. No shortened header repeats a name, so not even
    // HeaderError may appear.
    for (size_t n = 0; n <= text.size(); ++n) {
        std::vector<Sample> rows;
        EXPECT_NO_THROW(TSVParser::Parse<Sample>(text.substr(0, n), &rows, TSVParser::ParseAttributes<Sample>));
        EXPECT_LE(rows.size(), 2u);
    }
}

namespace {

// Gives a failed expectation the captured log to print, so the wording that did appear can be
// compared.
std::string AllLines(const LogCapture& log) {
    std::string all;
    for (const auto& l : log.Lines()) all += l.text + "\n";
    return all;
}

}  // namespace

// Cells that once read silently (a default kept, a part turned into 0, +inf taken, a tab inside
// quotes shifting the row): each value still takes its documented result, now with a warning
// that names the table, the row and the column.
TEST(TSVParserTest, UnreadableCellsAreReportedWhereTheyAre) {
    struct Case {
        const char* header;
        const char* cell;
        // Looks at the one field under test, to confirm the fallback value as well as the warning.
        std::function<bool(const Sample&)> result;
        const char* warning;  // after "Table fruit, row 2, column "
    };
    const Case cases[] = {
        {"WEIGHT", "NaN", [](const Sample& s) { return s.Weight == 7.0f; }, "WEIGHT: 'NaN'"},
        {"WEIGHT", "1e999", [](const Sample& s) { return s.Weight == 7.0f; }, "WEIGHT: '1e999' is not a finite number"},
        {"WEIGHT", "-1e999", [](const Sample& s) { return s.Weight == 7.0f; }, "WEIGHT: '-1e999'"},
        {"COUNT", "abc", [](const Sample& s) { return s.Count == 3; }, "COUNT: 'abc' is not a whole number"},
        {"COUNT", "99999999999", [](const Sample& s) { return s.Count == 3; }, "COUNT: '99999999999'"},
        {"INTS", "3,x,5",
         [](const Sample& s) {
             return s.Ints == std::vector<int>{3, 0, 5};
         },
         "INTS: part 'x'"},
        {"FLOATS", "0.5,1e999",
         [](const Sample& s) {
             // 1e999 is beyond the range of a float, so it counts as unreadable and becomes 0
             // instead of infinity.
             return s.Floats == std::vector<float>{0.5f, 0.0f};
         },
         "FLOATS: part '1e999'"},
        {"TRIPLE", "1,q,3", [](const Sample& s) { return s.Triple == glm::vec3(1, 2, 3); }, "TRIPLE: '1,q,3'"},
        {"TINT", "#GG0000", [](const Sample& s) { return s.Tint == glm::vec4(0, 0, 0, 1); }, "TINT: '#GG0000'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // A new capture for each case, so that a warning from an earlier one cannot satisfy the
        // check.
        LogCapture log;
        std::vector<Sample> rows;
        // The last argument is the table name that the warnings begin with.
        TSVParser::Parse<Sample>(Table(std::string("ID\t") + c.header, std::string("1\t") + c.cell), &rows,
                                 TSVParser::ParseAttributes<Sample>, {}, "fruit");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(c.result(rows[0]));
        EXPECT_TRUE(log.Has(LogLevel::WARNING, std::string("Table fruit, row 2, column ") + c.warning))
            << AllLines(log);
    }

    // The accessors of hand-written callbacks say the same; a vector part that is no number is 0.
    LogCapture log;
    const TSVParser::Header header({"N", "F", "V", "A"}, "fruit");
    // The third argument is the row number to report. It is simply handed in, which is why the
    // warnings below say row 5 although no text was parsed.
    const TSVParser::Line line({"abc", "1e999", "1,x,3", "2,,4"}, header, 5);
    EXPECT_EQ(line.Get("N", 9), 9);
    EXPECT_EQ(line.Get("F", 2.0f), 2.0f);
    EXPECT_EQ(line.Get("V", glm::vec3(7)), glm::vec3(1, 0, 3));
    // The empty part between the two commas counts as a part: it becomes 0, with a warning of its
    // own.
    EXPECT_EQ(*line.GetIntArray("A"), (std::vector<int>{2, 0, 4}));
    for (const char* where :
         {"row 5, column N:", "row 5, column F:", "row 5, column V: part 'x'", "row 5, column A: part ''"})
        EXPECT_TRUE(log.Has(LogLevel::WARNING, std::string("Table fruit, ") + where)) << where << "\n" << AllLines(log);
}

TEST(TSVParserTest, AQuotedCellHoldingATabRefusesItsRowWhole) {
    LogCapture log;
    std::vector<Sample> rows;
    // Row 3's name was exported as "Big<TAB>Bread": split at the tab it would shift WEIGHT.
    TSVParser::Parse<Sample>("notes\nID\tName\tWEIGHT\n1\tLoaf\t2\n2\t\"Big\tBread\"\t5\n3\t\"quoted\"\t4\n", &rows,
                             TSVParser::ParseAttributes<Sample>, {}, "fruit");
    // Split at the tab, the refused row would have four cells, with Bread" under WEIGHT and the 5
    // beyond the header. It is dropped whole, and the rows on either side are read as usual.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, 1);
    EXPECT_EQ(rows[1].Id, 3) << "quotes around a cell without a tab are plain text";
    // The parser does not strip quotes; they stay part of the name.
    EXPECT_EQ(rows[1].Name, "\"quoted\"");
    // The 3 is the line number counted from the title as 0, not the ID cell, which holds 2 in that
    // row.
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Error parsing data @id=3: Table fruit, row 3, column Name: a quoted cell"))
        << AllLines(log);
}

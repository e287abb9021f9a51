/*
 * Reads tab-separated tables with a row of column names and hands the data rows to a callback.
 * ForEachRow cuts the text into lines, builds a Header from the second one and wraps later
 * non-empty lines in a Line, whose Get overloads find a cell by column name and convert it. An
 * absent or empty cell yields the caller's default. An unreadable single number or colour does so
 * with a warning, while a RowError drops its row and the loop goes on. A HeaderError leaves
 * ForEachRow, since the header is built outside the per-row try.
 */
#include "content/TSVParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <memory>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Lines end in CR LF, CR or LF; empty lines are kept so that indexes match the text.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into the caller's text. A text that ends in a line break yields a final
    // empty line.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    for (auto part : TSVParser::Split(line, '\t')) cells.emplace_back(part);
    return cells;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string VectorPartsError(std::string_view key, std::string_view text, int needed) {
    return "column " + std::string(key) + ": '" + std::string(text) + "' has fewer than " + std::to_string(needed) +
           " parts";
}

}  // namespace

// ---- value readers ----

std::vector<std::string_view> TSVParser::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Running to i == text.size() emits the last part, which has no separator after it. "1,,3"
    // gives three parts with an empty middle one, and an empty text gives one empty part. The
    // parts are views, so the text must outlive them.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<float> TSVParser::ParseFloat(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    // The sign is taken off here because from_chars does not accept '+'.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign; none of them is a table number.
    if (t.empty() || !(t.front() == '.' || (t.front() >= '0' && t.front() <= '9'))) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (end != t.data() + t.size()) return std::nullopt;
    // from_chars reports this same error for both directions and leaves value unchanged, so the
    // text is read again as a double to tell them apart: 1e-60 becomes 0 and 1e60 is refused.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large is no number (no cell may hold infinity).
        double d = std::strtod(std::string(t).c_str(), nullptr);
        if (std::abs(d) > 1.0) return std::nullopt;
        value = 0.0f;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> TSVParser::ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
    // The digits are read without their sign into a wider type, because 2147483648 must fit before
    // it is negated to the smallest int. The int range is checked afterwards.
    long long value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<glm::vec4> TSVParser::ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Seven characters give 6 / 2 = 3 channels and leave alpha at 1; nine give 4. "#FF8000" reads
    // 255, 128 and 0, or about 1, 0.5 and 0 once divided by 255.
    int count = static_cast<int>(text.size() - 1) / 2;
    for (int i = 0; i < count; ++i) {
        int hi = HexDigit(text[1 + 2 * i]);
        int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

bool TSVParser::ParseBool(std::string_view text) {
    return IEquals(text, "true");
}

void TSVParser::ReportUnsupported(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    Log::Error("Not supported on " + std::string(status == 0 && name ? name.get() : type.name()));
}

// ---- header ----

TSVParser::Header::Header(const std::vector<std::string>& cells, std::string tableName)
    : names(cells), table(std::move(tableName)), length(static_cast<int>(cells.size())) {
    for (int i = 0; i < length; ++i) {
        const std::string& name = cells[i];
        // Unnamed columns may repeat and cannot be looked up, but they still take an index, so the
        // columns after them stay aligned with their cells.
        if (name.empty()) continue;
        if (!dict.emplace(name, i).second) throw HeaderError("the header repeats the column name '" + name + "'");
    }
}

bool TSVParser::Header::GetIdx(std::string_view key, int& idx) const {
    auto it = dict.find(key);
    if (it == dict.end()) return false;
    idx = it->second;
    return true;
}

std::string TSVParser::Header::ColumnName(int idx) const {
    if (idx >= 0 && idx < static_cast<int>(names.size()) && !names[idx].empty()) return names[idx];
    return "#" + std::to_string(idx + 1);
}

// ---- line ----

TSVParser::Line::Line(std::vector<std::string> cells, const Header& columns, int rowNumber)
    : line(std::move(cells)), header(columns), row(rowNumber) {}

// Builds the prefix shared by warnings and row errors, such as "Table levels, row 4, column X: ".
// ForEachRow passes the line index counted from 0, and a negative row is left out.
std::string TSVParser::Line::Where(std::string_view key) const {
    std::string where = header.Table().empty() ? std::string("Table") : "Table " + header.Table();
    if (row >= 0) where += ", row " + std::to_string(row);
    return where + ", column " + std::string(key) + ": ";
}

void TSVParser::Line::Warn(std::string_view key, const std::string& what) const {
    Log::Warning(Where(key) + what);
}

// An unknown column, a row shorter than the header and an empty cell all give nothing, which the
// callers turn into their default. The view points into this line's own cell and must not outlive
// it.
std::optional<std::string_view> TSVParser::Line::Value(std::string_view key) const {
    int idx = 0;
    if (!header.GetIdx(key, idx) || idx >= static_cast<int>(line.size())) return std::nullopt;
    const std::string& cell = line[idx];
    if (cell.empty()) return std::nullopt;
    return std::string_view(cell);
}

std::string TSVParser::Line::Get(std::string_view key, const std::string& def) const {
    auto v = Value(key);
    return v ? std::string(*v) : def;
}

bool TSVParser::Line::Get(std::string_view key, bool def) const {
    auto v = Value(key);
    return v ? ParseBool(*v) : def;
}

float TSVParser::Line::Get(std::string_view key, float def) const {
    auto v = Value(key);
    if (!v) return def;
    auto f = ParseFloat(*v);
    if (!f) Warn(key, "'" + std::string(*v) + "' is not a finite number; default kept");
    return f.value_or(def);
}

int TSVParser::Line::Get(std::string_view key, int def) const {
    auto v = Value(key);
    if (!v) return def;
    auto i = ParseInt(*v);
    if (!i) Warn(key, "'" + std::string(*v) + "' is not a whole number in range; default kept");
    return i.value_or(def);
}

namespace {

// Reads N comma-separated parts and ignores further ones. Too few parts refuse the row by
// throwing, while an unreadable part becomes 0 with a warning: for N = 3, "1,x,3" gives (1, 0, 3)
// and "1,2" throws.
template <typename V, int N, typename Reader>
V ReadVector(const TSVParser::Line& line, std::string_view key, V def, Reader read) {
    auto v = line.Value(key);
    if (!v) return def;
    auto parts = TSVParser::Split(*v, ',');
    if (static_cast<int>(parts.size()) < N) throw TSVParser::RowError(line.Where(key) + VectorPartsError(key, *v, N));
    V out{};
    for (int i = 0; i < N; ++i) {
        auto part = read(parts[i]);
        if (!part)
            line.Warn(key, "part '" + std::string(parts[i]) + "' of '" + std::string(*v) + "' is not a number; 0 used");
        out[i] = part.value_or(0);
    }
    return out;
}

std::optional<float> FloatPart(std::string_view s) {
    return TSVParser::ParseFloat(s);
}
std::optional<int> IntPart(std::string_view s) {
    return TSVParser::ParseInt(s);
}

// A spreadsheet that quotes a cell holding a tab leaves, once the row is split at its tabs, a
// cell opening with '"' and an odd count of them; a quoted cell without a tab has an even count.
bool IsSplitQuotedCell(std::string_view cell) {
    // A quoted cell a TAB b arrives as "a and b"; the first piece opens with a quote and holds
    // just one. Quotes doubled inside a cell add two each, so they do not change whether the count
    // is odd.
    return !cell.empty() && cell.front() == '"' && std::count(cell.begin(), cell.end(), '"') % 2 == 1;
}

}  // namespace

glm::vec2 TSVParser::Line::Get(std::string_view key, glm::vec2 def) const {
    return ReadVector<glm::vec2, 2>(*this, key, def, FloatPart);
}
glm::vec3 TSVParser::Line::Get(std::string_view key, glm::vec3 def) const {
    return ReadVector<glm::vec3, 3>(*this, key, def, FloatPart);
}
glm::ivec2 TSVParser::Line::Get(std::string_view key, glm::ivec2 def) const {
    return ReadVector<glm::ivec2, 2>(*this, key, def, IntPart);
}
glm::ivec3 TSVParser::Line::Get(std::string_view key, glm::ivec3 def) const {
    return ReadVector<glm::ivec3, 3>(*this, key, def, IntPart);
}

// Four-component vectors are read as colours, so a cell such as "1,0,0,1" is warned about and the
// default stays.
glm::vec4 TSVParser::Line::Get(std::string_view key, glm::vec4 def) const {
    auto v = Value(key);
    if (!v) return def;
    auto c = ParseColor(*v);
    if (!c) Warn(key, "'" + std::string(*v) + "' is not a colour #RRGGBB or #RRGGBBAA; default kept");
    return c.value_or(def);
}

glm::quat TSVParser::Line::Get(std::string_view key, glm::quat def) const {
    auto v = Value(key);
    if (!v) return def;
    auto parts = Split(*v, ',');
    // Too few angles keep the default, but an angle that does not parse refuses the whole row,
    // unlike the 0 that ReadVector puts in.
    if (parts.size() < 3) return def;
    float angles[3];
    for (int i = 0; i < 3; ++i) {
        auto f = ParseFloat(parts[i]);
        if (!f) throw RowError(Where(key) + "'" + std::string(parts[i]) + "' is not a number");
        angles[i] = glm::radians(*f);
    }
    // Euler angles apply about z, then x, then y.
    glm::quat qx = glm::angleAxis(angles[0], glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(angles[1], glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(angles[2], glm::vec3(0, 0, 1));
    // Quaternion products apply from right to left, so reordering the factors generally changes
    // the orientation. "0,90,0" leaves qx and qz as identity and gives a quarter turn about y.
    return qy * qx * qz;
}

std::optional<std::vector<int>> TSVParser::Line::GetIntArray(std::string_view key) const {
    auto v = Value(key);
    if (!v) return std::nullopt;
    return ParseArray<int>(*v, *this, key);
}

std::optional<std::vector<float>> TSVParser::Line::GetFloatArray(std::string_view key) const {
    auto v = Value(key);
    if (!v) return std::nullopt;
    return ParseArray<float>(*v, *this, key);
}

std::string TSVParser::Line::ToString() const {
    std::string out = "[Line '";
    for (size_t i = 0; i < line.size(); ++i) {
        if (i) out += ", ";
        out += line[i];
    }
    return out + "']";
}

// ---- row loop ----

bool TSVParser::ForEachRow(std::string_view text, std::string_view table,
                           const std::function<void(const Line&)>& onRow) {
    if (text.empty()) {
        Log::Warning("Cannot parse data. Text is empty or null: " + std::string(text));
        return false;
    }
    std::vector<std::string_view> lines = SplitLines(text);
    // The first line is not read, the second names the columns and data starts at the third. A
    // header ending in a line break already splits into three lines, the last empty, so it returns
    // true with no rows.
    if (lines.size() < 3) return false;
    const Header header(Cells(lines[1]), std::string(table));
    for (size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        try {
            Line line(Cells(lines[i]), header, static_cast<int>(i));
            // A tab inside a cell shifts the later cells one column to the right, so the check
            // covers the full row before the callback sees a value.
            for (int c = 0; c < line.LineLength(); ++c) {
                auto cell = line.Cell(c);
                if (IsSplitQuotedCell(cell))
                    throw RowError(line.Where(header.ColumnName(c)) +
                                   "a quoted cell holds a tab, which the table format cannot hold; the row is refused");
            }
            onRow(line);
        } catch (const std::exception& e) {
            // This also catches what onRow throws, so a callback can refuse its row, and
            // ForEachRow still returns true when rows were refused.
            Log::Warning("Error parsing data @id=" + std::to_string(i) + ": " + e.what());
        }
    }
    return true;
}

// Looks at the same second line as ForEachRow and compares names exactly, case included. Without
// that line the result is empty, so an empty result does not prove that the columns exist.
std::vector<std::string> TSVParser::MissingColumns(std::string_view text, const std::vector<std::string>& wanted) {
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return {};
    std::vector<std::string> cells = Cells(lines[1]);
    std::vector<std::string> missing;
    for (const std::string& name : wanted) {
        if (std::find(cells.begin(), cells.end(), name) == cells.end()) missing.push_back(name);
    }
    return missing;
}

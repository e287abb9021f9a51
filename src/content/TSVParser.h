#pragma once
#include "content/EnumNames.h"
#include "platform/core/Log.h"

#include <any>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Reads the designers' tab-separated tables. Line 0 is free text, line 1 the header of column
// names, every later line a row of cells in header order. `Parse` is the row loop; it hands each
// row to a callback and never lets a bad row stop the table. `ParseAttributes` is the generic
// callback: it fills a record from the binding table the record type declares (`T::Bindings()`).
//
// Number texts are read the same way whatever the process locale: floats with an optional sign,
// '.' as decimal point and an optional exponent; integers as decimal digits with an optional sign;
// both may have white space around them.
class TSVParser {
public:
    // The header cannot be read (a column name repeats): the whole table fails.
    class HeaderError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // One row cannot be read; `Parse` reports it and goes on with the next row.
    class RowError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    class Header {
    public:
        // `table` names the table in the messages about its cells.
        explicit Header(const std::vector<std::string>& cells, std::string table = {});
        bool GetIdx(std::string_view key, int& idx) const;
        int Length() const { return length; }
        const std::string& Table() const { return table; }
        // The name of column `idx`, or its number when the header cell is empty or missing.
        std::string ColumnName(int idx) const;

    private:
        std::map<std::string, int, std::less<>> dict;
        std::vector<std::string> names;
        std::string table;
        int length = 0;
    };

    // One data row. The value of a key is its cell; it is absent when the header has no such
    // column, the row is too short for it, or the cell is empty.
    class Line {
    public:
        // `row` is the line's 0-based index in the whole text, for messages (-1: unknown).
        Line(std::vector<std::string> cells, const Header& header, int row = -1);

        std::optional<std::string_view> Value(std::string_view key) const;

        std::string Get(std::string_view key, const std::string& def) const;
        std::string Get(std::string_view key, const char* def) const { return Get(key, std::string(def)); }
        bool Get(std::string_view key, bool def) const;
        float Get(std::string_view key, float def) const;
        int Get(std::string_view key, int def) const;
        // Number, colour and array cells that do not read keep the default (a part of a vector
        // or array becomes 0), each with a warning naming the table, row and column.
        // Vectors: a text with fewer parts than components fails the row (RowError).
        glm::vec2 Get(std::string_view key, glm::vec2 def) const;
        glm::vec3 Get(std::string_view key, glm::vec3 def) const;
        glm::ivec2 Get(std::string_view key, glm::ivec2 def) const;
        glm::ivec3 Get(std::string_view key, glm::ivec3 def) const;
        // Colours are "#RRGGBB" or "#RRGGBBAA"; anything else gives the default.
        glm::vec4 Get(std::string_view key, glm::vec4 def) const;
        // Euler angles x,y,z in degrees; fewer parts give the default, a part that is not a
        // number fails the row.
        glm::quat Get(std::string_view key, glm::quat def) const;

        std::optional<std::vector<int>> GetIntArray(std::string_view key) const;
        std::optional<std::vector<float>> GetFloatArray(std::string_view key) const;

        std::string ToString() const;
        int LineLength() const { return static_cast<int>(line.size()); }
        const Header& GetHeader() const { return header; }
        int Row() const { return row; }
        std::string_view Cell(int idx) const { return line[static_cast<size_t>(idx)]; }

        // "Table T, row R, column C: " + what, as a warning.
        void Warn(std::string_view key, const std::string& what) const;
        // The same place, as the text of a RowError.
        std::string Where(std::string_view key) const;

    private:
        std::vector<std::string> line;
        const Header& header;
        int row;
    };

    // How one field of a record is read: `Id` names the column (the field's own name when empty),
    // `RequireValue` drops the record when the cell is empty, `Format` (text fields only) is a
    // composite format whose "{0}" receives the cell text.
    struct Column {
        Column(std::string id = {}, bool requireValue = false, std::string format = {})
            : Id(std::move(id)), RequireValue(requireValue), Format(std::move(format)) {}
        std::string Id;
        bool RequireValue;
        std::string Format;
    };
    static constexpr bool REQUIRED = true;
    static constexpr bool OPTIONAL = false;

    // A record type's row filter: rows whose boolean value in column `Id` is not true give nothing.
    struct Filter {
        std::string Id;
    };

    // What a converter knows besides the cell text, for its messages.
    struct BindContext {
        std::string_view TypeName;
        std::string_view ColumnName;
        const Line& Row;
    };

    template <typename T>
    struct Binding {
        std::string Field;
        TSVParser::Column Column;
        // Stores the converted text into the record's field, or leaves the field at its default.
        std::function<void(T&, std::string_view, const BindContext&)> Convert;

        const std::string& ColumnName() const { return Column.Id.empty() ? Field : Column.Id; }
    };

    // The bindings of a record type, walked in declaration order.
    template <typename T>
    struct BindingTable {
        std::string TypeName;
        std::optional<Filter> RowFilter;
        std::vector<Binding<T>> Fields;
    };

    // Declares that `member` is read from a column; the converter follows from the member's type.
    template <typename T, typename M>
    static Binding<T> Bind(std::string field, M T::*member, Column column = {});

    template <typename T>
    using ParseDelegate = std::function<std::optional<T>(const Line&, const std::any&)>;

    // Reads every row of `text` with `parser`; each record it returns is appended to `list` when
    // one is given. False when the text is empty or has fewer than three lines. Throws HeaderError
    // when the header repeats a column name. `table` names the table in messages. A row holding
    // the first half of a quoted cell that a tab split (the table format has no quoting) is
    // refused whole with a warning.
    template <typename T>
    static bool Parse(std::string_view text, std::vector<T>* list, const ParseDelegate<T>& parser,
                      const std::any& payload = {}, std::string_view table = {});

    // The names of `wanted` that the header line of `text` lacks (none when it has no header).
    static std::vector<std::string> MissingColumns(std::string_view text, const std::vector<std::string>& wanted);

    // The generic row callback; ignores the payload.
    template <typename T>
    static std::optional<T> ParseAttributes(const Line& line, const std::any& payload = {});

    // The value readers shared by the accessors and the binder. A float that is not finite
    // (1e999) is no number.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<glm::vec4> ParseColor(std::string_view text);
    static bool ParseBool(std::string_view text);
    static std::vector<std::string_view> Split(std::string_view text, char separator);

private:
    // The row loop without the record type: calls `onRow` for each non-empty data line.
    static bool ForEachRow(std::string_view text, std::string_view table,
                           const std::function<void(const Line&)>& onRow);

    template <typename V, int N>
    static std::optional<V> ParseVector(std::string_view text);
    // Array parts: a part that is not a number becomes 0, with a warning.
    template <typename E>
    static std::vector<E> ParseArray(std::string_view text, const Line& row, std::string_view key);

    static void ReportUnsupported(const std::type_info& type);
};

// ---- templates ----

template <typename V, int N>
std::optional<V> TSVParser::ParseVector(std::string_view text) {
    auto parts = Split(text, ',');
    if (static_cast<int>(parts.size()) < N) return std::nullopt;
    V v{};
    for (int i = 0; i < N; ++i) {
        if constexpr (std::is_same_v<typename V::value_type, float>) {
            auto f = ParseFloat(parts[i]);
            if (!f) return std::nullopt;
            v[i] = *f;
        } else {
            auto n = ParseInt(parts[i]);
            if (!n) return std::nullopt;
            v[i] = *n;
        }
    }
    return v;
}

template <typename E>
std::vector<E> TSVParser::ParseArray(std::string_view text, const Line& row, std::string_view key) {
    std::vector<E> out;
    for (auto part : Split(text, ',')) {
        std::optional<E> v;
        if constexpr (std::is_same_v<E, int>)
            v = ParseInt(part);
        else
            v = ParseFloat(part);
        if (!v)
            row.Warn(key, "part '" + std::string(part) + "' of '" + std::string(text) + "' is not a number; 0 used");
        out.push_back(v.value_or(E{}));
    }
    return out;
}

template <typename T, typename M>
TSVParser::Binding<T> TSVParser::Bind(std::string field, M T::*member, Column column) {
    Binding<T> binding{std::move(field), std::move(column), {}};
    const std::string format = binding.Column.Format;
    binding.Convert = [member, format](T& record, std::string_view text, const BindContext& context) {
        M& target = record.*member;
        if constexpr (std::is_same_v<M, std::string>) {
            if (format.empty()) {
                target = std::string(text);
            } else {
                std::string out = format;
                for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + text.size()))
                    out.replace(at, 3, text);
                target = out;
            }
        } else if constexpr (std::is_same_v<M, bool>) {
            target = ParseBool(text);
        } else if constexpr (std::is_same_v<M, int>) {
            if (auto v = ParseInt(text))
                target = *v;
            else
                context.Row.Warn(context.ColumnName,
                                 "'" + std::string(text) + "' is not a whole number in range; default kept");
        } else if constexpr (std::is_same_v<M, float>) {
            if (auto v = ParseFloat(text))
                target = *v;
            else
                context.Row.Warn(context.ColumnName,
                                 "'" + std::string(text) + "' is not a finite number; default kept");
        } else if constexpr (std::is_same_v<M, glm::vec2> || std::is_same_v<M, glm::ivec2>) {
            if (auto v = ParseVector<M, 2>(text))
                target = *v;
            else
                context.Row.Warn(context.ColumnName, "'" + std::string(text) + "' is not 2 numbers; default kept");
        } else if constexpr (std::is_same_v<M, glm::vec3> || std::is_same_v<M, glm::ivec3>) {
            if (auto v = ParseVector<M, 3>(text))
                target = *v;
            else
                context.Row.Warn(context.ColumnName, "'" + std::string(text) + "' is not 3 numbers; default kept");
        } else if constexpr (std::is_same_v<M, glm::vec4>) {
            if (auto v = ParseColor(text))
                target = *v;
            else
                context.Row.Warn(context.ColumnName,
                                 "'" + std::string(text) + "' is not a colour #RRGGBB or #RRGGBBAA; default kept");
        } else if constexpr (std::is_same_v<M, std::vector<int>>) {
            target = ParseArray<int>(text, context.Row, context.ColumnName);
        } else if constexpr (std::is_same_v<M, std::vector<float>>) {
            target = ParseArray<float>(text, context.Row, context.ColumnName);
        } else if constexpr (NamedEnum<M>) {
            if (auto v = EnumFromName<M>(text)) {
                target = *v;
            } else {
                Log::Warning("Illegal ENUM value '" + std::string(text) + "' @" + std::string(context.TypeName) +
                             ", column " + std::string(context.ColumnName) + "\nline: " + context.Row.ToString());
            }
        } else {
            ReportUnsupported(typeid(M));
        }
    };
    return binding;
}

template <typename T>
bool TSVParser::Parse(std::string_view text, std::vector<T>* list, const ParseDelegate<T>& parser,
                      const std::any& payload, std::string_view table) {
    return ForEachRow(text, table, [&](const Line& line) {
        std::optional<T> record = parser(line, payload);
        if (record && list) list->push_back(std::move(*record));
    });
}

template <typename T>
std::optional<T> TSVParser::ParseAttributes(const Line& line, const std::any&) {
    const BindingTable<T>& table = T::Bindings();
    if (table.RowFilter && !line.Get(table.RowFilter->Id, false)) return std::nullopt;
    T record{};
    for (const Binding<T>& binding : table.Fields) {
        const std::string& column = binding.ColumnName();
        std::optional<std::string_view> value = line.Value(column);
        if (!value) {
            if (binding.Column.RequireValue) {
                Log::Info("Value not defined on column: " + column);
                return std::nullopt;
            }
            continue;
        }
        binding.Convert(record, *value, BindContext{table.TypeName, column, line});
    }
    return record;
}

/*
 * Turns the progress record into JSON text and back. Reading starts from a record holding its
 * defaults, and the Read helpers overwrite a field just when the stored value has a usable kind
 * and range, so a rejected value does not disturb the others. Rejections go through WarnValue,
 * which logs them and adds the key to the list that FromJson points droppedKeys at for the length
 * of one call.
 */
#include "content/SaveData.h"

#include "platform/core/Log.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

namespace {

// Keys whose stored value was not taken; the caller keeps the original text when any was.
thread_local std::vector<std::string>* droppedKeys = nullptr;

// Adds a name for each rejected value, so two bad entries in one list add "blades[]" twice. The
// replace handler lets dump substitute invalid UTF-8, where the default handler would throw.
void WarnValue(std::string_view key, const json& value) {
    if (droppedKeys) droppedKeys->emplace_back(key);
    // A list or an object is named, not written out: writing recurses once per level of nesting.
    const std::string held = value.is_array()    ? std::string("a list")
                             : value.is_object() ? std::string("an object")
                                                 : value.dump(-1, ' ', false, json::error_handler_t::replace);
    Log::Warning("#SaveData# Key '" + std::string(key) + "' holds " + held + "; default kept");
}

// Integers may have been written as whole floats by other writers; anything else is refused
// (converting an out-of-range float would be undefined).
std::optional<int> AsInt(const json& value) {
    if (value.is_number_integer()) {
        // The library's integer test is true for unsigned values too, and its parser stores
        // non-negative integers that way. Reading them as unsigned keeps a value above the signed
        // 64-bit range from turning negative and passing the check below.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
            return std::nullopt;
        }
        auto i = value.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        // 3.0 gives 3 and 2.5 is refused. Both int limits are exact as a double, so the range test
        // has no rounding at its edges.
        double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    return std::nullopt;
}

void ReadInt(const json& root, std::string_view key, int& field) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (auto v = AsInt(*it)) {
        field = *v;
    } else {
        WarnValue(key, *it);
    }
}

void ReadBool(const json& root, std::string_view key, bool& field) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (it->is_boolean()) {
        field = it->get<bool>();
    } else {
        WarnValue(key, *it);
    }
}

// An entry that is not an object with whole-number fields is skipped; the others are kept.
template <typename Entry, typename ReadEntry>
void ReadList(const json& root, std::string_view key, std::optional<std::vector<Entry>>& field, ReadEntry readEntry) {
    auto it = root.find(key);
    // ToJson writes null for a list that was never set, so null leaves the field empty without a
    // warning.
    if (it == root.end() || it->is_null()) return;
    if (!it->is_array()) {
        WarnValue(key, *it);
        return;
    }
    std::vector<Entry> entries;
    for (const json& item : *it) {
        // A fresh entry per item keeps fields read from a refused item out of the next one.
        Entry entry;
        if (item.is_object() && readEntry(item, entry)) {
            entries.push_back(entry);
        } else {
            WarnValue(std::string(key) + "[]", item);
        }
    }
    field = std::move(entries);
}

// An absent field keeps the entry's default and passes; false means a present value that AsInt
// refuses, null included.
bool ReadField(const json& item, std::string_view key, int& field) {
    auto it = item.find(key);
    if (it == item.end()) return true;
    auto v = AsInt(*it);
    if (v) field = *v;
    return v.has_value();
}

}  // namespace

std::string SaveData::ToJson() const {
    ordered_json root;
    root["version"] = version;
    root["level"] = level;
    root["coins"] = coins;
    root["hasSound"] = hasSound;
    root["hasHaptic"] = hasHaptic;
    root["hasAds"] = hasAds;
    root["zenMode"] = zenMode;
    root["bladeSelected"] = bladeSelected;
    if (mystery) {
        // Starting from an array makes an empty list write as [], which reads back as a present,
        // empty list, not as null.
        root["mystery"] = ordered_json::array();
        for (const auto& m : *mystery)
            root["mystery"].push_back({{"id", m.id}, {"pointsCollected", m.pointsCollected}, {"state", m.state}});
    } else {
        root["mystery"] = nullptr;
    }
    if (blades) {
        root["blades"] = ordered_json::array();
        for (const auto& b : *blades) root["blades"].push_back({{"id", b.id}, {"state", b.state}});
    } else {
        root["blades"] = nullptr;
    }
    return root.dump();
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error,
                                           std::vector<std::string>* dropped) {
    // The member initializer saves the old pointer before the constructor body replaces it, and
    // the destructor restores it on return or exception.
    struct Collect {
        std::vector<std::string>* previous = droppedKeys;
        explicit Collect(std::vector<std::string>* into) { droppedKeys = into; }
        ~Collect() { droppedKeys = previous; }
    } collect(dropped);
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = root.is_discarded() ? "the text is not JSON" : "the JSON text is not an object";
        return std::nullopt;
    }
    SaveData data;
    ReadInt(root, "version", data.version);
    ReadInt(root, "level", data.level);
    ReadInt(root, "coins", data.coins);
    ReadBool(root, "hasSound", data.hasSound);
    ReadBool(root, "hasHaptic", data.hasHaptic);
    ReadBool(root, "hasAds", data.hasAds);
    ReadBool(root, "zenMode", data.zenMode);
    ReadInt(root, "bladeSelected", data.bladeSelected);
    ReadList(root, "mystery", data.mystery, [](const json& item, MysterySave& m) {
        return ReadField(item, "id", m.id) && ReadField(item, "pointsCollected", m.pointsCollected) &&
               ReadField(item, "state", m.state);
    });
    ReadList(root, "blades", data.blades, [](const json& item, BladeSave& b) {
        return ReadField(item, "id", b.id) && ReadField(item, "state", b.state);
    });
    return data;
}

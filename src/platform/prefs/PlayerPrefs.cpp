/*
 * Keeps preferences in a map that is filled from a JSON file on construction and written back
 * whole by Save(). Reads, writes and deletes touch only the map, and nothing here saves by itself,
 * so changes since the last Save() are lost with the object. Load() clears leftover temporary
 * files, reads the text and passes it to Decode(). A file that fails there is renamed aside, and
 * one that loses only some keys is copied aside, before a later save can replace it.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/resources/Files.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Holds null until Default() fills it, and again after ResetDefault().
std::unique_ptr<PlayerPrefs>& DefaultStore() {
    static std::unique_ptr<PlayerPrefs> store;
    return store;
}

// A writer killed between creating and renaming its temporary file leaves it behind.
void RemoveStaleTemporaries(const fs::path& file) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".";
    // A bare file name has an empty parent path, so the current folder is searched instead. If the
    // folder cannot be opened, `ec` takes the error and the loop runs zero times.
    for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The strict size check asks for at least one character between the prefix and the suffix,
        // so the two cannot overlap or merely touch in a matching name.
        if (name.size() > prefix.size() + Files::TEMP_SUFFIX.size() && name.starts_with(prefix) &&
            name.ends_with(Files::TEMP_SUFFIX)) {
            fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace

PlayerPrefs::PlayerPrefs(fs::path storeFile) : file(std::move(storeFile)) {
    Load();
}

PlayerPrefs& PlayerPrefs::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<PlayerPrefs>(Paths::UserDataFolder() / FILE_NAME);
    return *store;
}

// Destroys the store without saving it. References obtained earlier from Default() are invalid
// afterwards, so callers must ask for the store again.
void PlayerPrefs::ResetDefault() {
    DefaultStore().reset();
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    // The map's transparent comparison lets find() take the string_view without building a string.
    // A missing key is simply ignored.
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    values.clear();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(def);
    // get_if gives null when the key holds an integer, and the default is returned instead of a
    // converted value.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

int PlayerPrefs::GetInt(std::string_view key, int def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Replaces the kind as well as the value: a key that held an integer holds a string from now
    // on.
    values.insert_or_assign(std::string(key), Value(std::string(value)));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), Value(value));
}

bool PlayerPrefs::Save() {
    std::string error;
    // A failed write leaves the map untouched, so a later Save() can try again with the same
    // values.
    if (!Files::WriteAtomic(file, Encode(values), &error)) {
        Log::Warning("#PlayerPrefs# Cannot save preferences: " + error);
        return false;
    }
    return true;
}

std::string PlayerPrefs::Encode(const Values& values) {
    // Starting from an explicit object makes an empty map come out as `{}`. A default json value
    // would be written as `null`, which Decode() refuses.
    json root = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            root[key] = *s;
        } else {
            root[key] = std::get<int>(value);
        }
    }
    // Invalid UTF-8 is written as the replacement character instead of making dump() throw, so one
    // bad string cannot stop the save, though it reads back changed.
    return root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::optional<PlayerPrefs::Values> PlayerPrefs::Decode(std::string_view text, std::string* error,
                                                       std::vector<std::string>* dropped) {
    auto fail = [&](const std::string& reason) -> std::optional<Values> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // The last argument turns exceptions off: bad syntax gives a discarded value, which is tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail("not a JSON text");
    if (!root.is_object()) return fail("not a JSON object");
    Values values;
    for (const auto& [key, value] : root.items()) {
        // The number must be written as an integer: 3.0 is a float to the parser and is dropped,
        // as are true and null.
        if (value.is_string()) {
            values.emplace(key, Value(value.get<std::string>()));
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values.emplace(key, Value(value.get<int>()));
        } else {
            // One bad key costs only itself. A list or an object is named, not written out:
            // writing recurses once per level.
            const std::string held = value.is_array()    ? std::string("a list")
                                     : value.is_object() ? std::string("an object")
                                                         : value.dump();
            Log::Warning("#PlayerPrefs# Key '" + key + "' holds " + held +
                         ", neither a text nor a 32-bit integer; it is dropped");
            if (dropped) dropped->push_back(key);
        }
    }
    return values;
}

void PlayerPrefs::Load() {
    values.clear();
    RemoveStaleTemporaries(file);
    // No file is the normal state before the first save: the store starts empty, without a
    // warning.
    if (!Files::Exists(file)) return;
    std::string error;
    auto text = Files::ReadAll(file, &error);
    if (!text) {
        KeepAside(error);
        return;
    }
    std::vector<std::string> dropped;
    auto decoded = Decode(*text, &error, &dropped);
    if (!decoded) {
        KeepAside(error);
        return;
    }
    values = std::move(*decoded);
    // The next save would write the file without the dropped keys: a copy keeps them.
    if (!dropped.empty()) CopyAside();
}

fs::path PlayerPrefs::AsidePath() const {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Never over an earlier copy: each one may be the only trace of some progress.
    fs::path aside;
    std::error_code ec;
    // The first name tried has no counter. With a stamp of 50 the names are
    // `prefs.json.unreadable-50`, then `prefs.json.unreadable-50-1`, and so on. If the check
    // itself fails, exists() returns false and the name is used, so an unreachable folder does not
    // keep the loop running.
    for (int n = 0;; ++n) {
        aside = file;
        aside += ".unreadable-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : std::string());
        if (!fs::exists(aside, ec)) return aside;
    }
}

void PlayerPrefs::CopyAside() {
    const fs::path aside = AsidePath();
    std::error_code ec;
    // Copied rather than renamed, because the file is still the live store. Without an overwrite
    // option copy_file reports an error if the target exists. A failure is only logged, as the
    // values already loaded remain usable.
    fs::copy_file(file, aside, ec);
    if (ec) {
        Log::Warning("#PlayerPrefs# The preferences file '" + file.string() + "' could not be copied aside (" +
                     ec.message() + ")");
        return;
    }
    Log::Warning("#PlayerPrefs# The preferences file as it was is kept as '" + aside.string() + "'");
}

void PlayerPrefs::KeepAside(const std::string& reason) {
    const fs::path aside = AsidePath();
    std::error_code ec;
    // Renaming frees the store's path, so the next save creates a new file there. Load() has
    // already emptied the map, which is why both outcomes start empty.
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning("#PlayerPrefs# Cannot read preferences file '" + file.string() + "' (" + reason +
                     "); it could not be moved aside (" + ec.message() + "); starting empty");
        return;
    }
    Log::Warning("#PlayerPrefs# Cannot read preferences file '" + file.string() + "' (" + reason + "); kept as '" +
                 aside.string() + "'; starting empty");
}

/*
 * Runs the preference store against real files in scratch folders. The pattern is to write through
 * one PlayerPrefs object, or put raw bytes on disk, then open a second object on the same path, so
 * that what is checked comes from the file and not from memory. Damaged files, a blocked save and
 * writers killed in mid-save follow the plain round trip. Reading problems are reported while the
 * store is being opened, so a LogCapture has to exist before the PlayerPrefs it watches.
 */
#include "platform/prefs/PlayerPrefs.h"
#include "ContentTestSupport.h"
#include "content/ControllerModel.h"
#include "platform/resources/Files.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator gives entries in no fixed order; only bare names are returned,
// and subfolders are not entered.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode and a length-aware std::string put the bytes on disk unchanged, zero bytes and line
// ends included. The parent folder must already exist.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

TEST(PlayerPrefsTest, ValuesSurviveReopening) {
    ScratchFolder folder;
    // Nothing here creates "sub", so Save() has to make the missing parent folder itself.
    const fs::path file = folder.Path() / "sub" / "prefs.json";
    {
        // The inner scope destroys this object before the file is opened again, so a destructor
        // that wrote "unsaved" would be noticed.
        PlayerPrefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("a"));
        prefs.SetString("a", "text with \"quotes\"\n\ttabs and ünïcode");
        prefs.SetInt("n", -42);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        // Setting a key again with another type replaces both value and type: "kind" ends as the
        // int 5, and its text is gone.
        prefs.SetString("kind", "string first");
        prefs.SetInt("kind", 5);
        EXPECT_TRUE(prefs.Save());
        prefs.SetInt("unsaved", 1);
    }
    PlayerPrefs prefs(file);
    EXPECT_EQ(prefs.GetString("a"), "text with \"quotes\"\n\ttabs and ünïcode");
    EXPECT_EQ(prefs.GetInt("n"), -42);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_FALSE(prefs.HasKey("unsaved")) << "only Save() writes";
    EXPECT_EQ(prefs.GetInt("kind"), 5);
    EXPECT_EQ(prefs.GetString("kind", "def"), "def") << "an int key read as text gives the default";
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    EXPECT_EQ(FilesIn(file.parent_path()), std::vector<fs::path>{"prefs.json"}) << "no temporary file left";
}

TEST(PlayerPrefsTest, UnreadableStoreIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string good = PlayerPrefs::Encode(
        {{"save", PlayerPrefs::Value(std::string("{\"level\":7}"))}, {"_useDownload", PlayerPrefs::Value(1)}});
    // "[1,2]" is valid JSON but not an object. The zero bytes need an explicit length, since a
    // plain literal would end at the first of them.
    std::vector<std::string> bad = {"{\"save\": \"unterminated", "not json at all", "[1,2]", std::string("\0\0\0", 3)};
    // Prefixes of 1, 8, 15 and so on characters; the longest still lacks at least three characters
    // of the full text.
    for (size_t n = 1; n < good.size() - 2; n += 7) bad.push_back(good.substr(0, n));  // truncated writes
    for (const std::string& text : bad) {
        ScratchFolder folder;
        const fs::path file = folder.Path() / "prefs.json";
        WriteFile(file, text);
        LogCapture log;
        PlayerPrefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("save")) << text.substr(0, 80);
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#PlayerPrefs# Cannot read preferences file")) << text.substr(0, 80);
        auto files = FilesIn(folder.Path());
        // A single file means the bad one was moved, not copied: no "prefs.json" remains until the
        // next save.
        ASSERT_EQ(files.size(), 1u) << text;
        EXPECT_TRUE(files[0].string().starts_with("prefs.json.unreadable-")) << files[0];
        EXPECT_EQ(Files::ReadAll(folder.Path() / files[0]).value_or(""), text) << "kept byte for byte";

        // The game starts with defaults and the next save writes a good store.
        ControllerModel model(prefs);
        model.Blades().Parse("t\nENABLED\tID\tKNIFE_MODEL\nTRUE\t1\tKnifeChef\n");
        // The emptied store holds no "save" record, so Load() reports false and the model stays at
        // level 1.
        EXPECT_FALSE(model.Load());
        EXPECT_EQ(model.Level(), 1);
        model.Save();
        // A fresh object reads the disk, which shows that the model's save reached the file as
        // well as the open store.
        EXPECT_TRUE(PlayerPrefs(file).HasKey("save"));
    }
}

TEST(PlayerPrefsTest, SaveFailureKeepsThePreviousFile) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "prefs.json";
    PlayerPrefs prefs(file);
    prefs.SetInt("v", 1);
    ASSERT_TRUE(prefs.Save());
    // A folder where the temporary file would go makes the write fail, whatever our rights.
    fs::path blocker = file;
    // This must be the very name Save() picks for its temporary file: the store's path, a dot, the
    // process id and the suffix. If that naming changes, the folder blocks nothing and the save
    // below succeeds.
    blocker += "." + std::to_string(::getpid()) + std::string(Files::TEMP_SUFFIX);
    fs::create_directory(blocker);
    prefs.SetInt("v", 2);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "#PlayerPrefs# Cannot save preferences: "));
    fs::remove(blocker);
    // The open object still holds 2 in memory; only a new one shows that the file kept 1.
    EXPECT_EQ(PlayerPrefs(file).GetInt("v"), 1);
}

// A process killed at any moment while it saves in a loop leaves a store holding either the
// previous or the new record, never a damaged one.
TEST(PlayerPrefsTest, KilledWhileSavingLeavesTheOldOrTheNewRecord) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "prefs.json";
    // The fixed seed repeats the same delays on each run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never leave this loop, or it would go on running the test beside its
        // parent. SIGKILL ends it without destructors, so it cannot clean up the shared scratch
        // folder.
        if (child == 0) {
            // The record grows with each save so that partial writes would be visible.
            PlayerPrefs prefs(file);
            // Each child carries on from the number the last one left, which lets the parent
            // demand that the counter never falls.
            int start = prefs.GetInt("counter", 0);
            for (int i = start + 1;; ++i) {
                prefs.SetInt("counter", i);
                // The padding follows the counter, 10 characters at 10 and 4095 at 4095, then
                // starts again from 0 at 4096.
                prefs.SetString("save",
                                "{\"level\":" + std::to_string(i) + ",\"pad\":\"" + std::string(i % 4096, 'x') + "\"}");
                prefs.Save();
            }
        }
        // Waits between 2 and just under 32 milliseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the parent opens the file.
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture log;
        PlayerPrefs prefs(file);
        EXPECT_FALSE(log.HasText("Cannot read preferences file")) << "round " << round;
        if (!prefs.HasKey("counter")) continue;  // killed before the first save finished
        const int counter = prefs.GetInt("counter");
        // Equal is allowed: a child may die before its first own save is complete.
        EXPECT_GE(counter, lastSeen) << "never older than what a previous round left";
        lastSeen = counter;
        auto save = SaveData::FromJson(prefs.GetString("save"));
        ASSERT_TRUE(save.has_value()) << "round " << round;
        EXPECT_EQ(save->level, counter) << "the two keys come from one save";
    }
    EXPECT_GT(lastSeen, 0) << "the children managed to save";
    // What the killed writers left half-done is cleaned up on opening.
    PlayerPrefs reopened(file);
    for (const auto& name : FilesIn(folder.Path())) EXPECT_FALSE(name.string().ends_with(".tmp")) << name;
}

// One key of the wrong kind used to move the whole file aside: the player restarted at level 1
// with no coins. Now only that key is dropped, and the file as it was is copied aside first.
TEST(PlayerPrefsTest, AKeyOfTheWrongKindIsDroppedAloneAndTheFileCopiedAside) {
    // Each is valid JSON that is neither text nor a 32-bit int; 4294967296 is 2 to the power 32.
    // The last nests 200000 arrays, which would exhaust the stack of a reader that recursed
    // without limit.
    const std::vector<std::string> values = {"1.5",
                                             "[1,2]",
                                             "{\"nested\": true}",
                                             "true",
                                             "null",
                                             "4294967296",
                                             "-1e300",
                                             std::string(200000, '[') + std::string(200000, ']')};
    for (const std::string& value : values) {
        SCOPED_TRACE(value.substr(0, 20));
        ScratchFolder folder;
        const fs::path file = folder.Path() / "prefs.json";
        // The value is pasted in without quotes, giving for example "bad": 1.5}, while the raw
        // literal keeps the backslashes that make "save" a string holding JSON.
        const std::string text = R"({"save": "{\"level\":5,\"coins\":30}", "_useDownload": 1, "bad": )" + value + "}";
        WriteFile(file, text);
        LogCapture log;
        PlayerPrefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("bad"));
        EXPECT_EQ(prefs.GetInt("_useDownload"), 1);
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#PlayerPrefs# Key 'bad' holds "));
        EXPECT_FALSE(log.Has(LogLevel::WARNING, "Cannot read preferences file"));
        auto files = FilesIn(folder.Path());
        // Two files here, against one for an unreadable store: the original stays in place and a
        // copy is added.
        ASSERT_EQ(files.size(), 2u);
        const fs::path copy = files[0].string() == "prefs.json" ? files[1] : files[0];
        EXPECT_TRUE(copy.string().starts_with("prefs.json.unreadable-")) << copy;
        EXPECT_EQ(Files::ReadAll(folder.Path() / copy).value_or(""), text) << "kept byte for byte";

        ControllerModel model(prefs);
        model.Blades().Parse("t\nENABLED\tID\tKNIFE_MODEL\nTRUE\t1\tKnifeChef\n");
        // The "save" record beside the bad key survives, so the model loads level 5 and 30 coins,
        // not its defaults.
        EXPECT_TRUE(model.Load());
        EXPECT_EQ(model.Level(), 5);
        EXPECT_EQ(model.ResCoins.Amount(), 30);
    }
}

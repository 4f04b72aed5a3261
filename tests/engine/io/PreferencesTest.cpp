/*
 * Tests the static Preferences store through its file. Setting the file path loads what is there,
 * and each successful change is written out at once, so setting the same path again stands in for
 * a new run. The fixture keeps the file in a temporary folder, and WriteRaw plants damaged content
 * behind the store's back. Much of the weight lies on damage: what is recovered, how often it is
 * reported, and what happens to the original bytes.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include "tests/engine/io/ScopedEnvironment.h"
#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    // Preferences is shared by the whole process, so every test first points it at its own folder;
    // no file exists there yet.
    void SetUp() override { Preferences::SetFilePath(file_); }

    // What a fresh run of the game would see.
    void Reload() { Preferences::SetFilePath(file_); }

    // The store only sees these bytes after Reload. The folder is made here because no preference
    // may have been written yet, and the unnamed stream closes at the end of its statement.
    void WriteRaw(const std::string& bytes) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << bytes;
    }

    // Must stay above file_, whose initialiser uses it: members are initialised in the order they
    // are declared.
    test::TempFolder temp_;
    fs::path file_ = temp_ / "config/preferences.json";
};

TEST_F(PreferencesTest, ValuesKeepTheirTypesAcrossRuns) {
    EXPECT_TRUE(Preferences::SetInt("volume", 7));
    // 0.1 has no exact binary form, so the exact comparison below demands that the text holds
    // enough digits to restore the same float.
    EXPECT_TRUE(Preferences::SetFloat("speed", 0.1f));
    EXPECT_TRUE(Preferences::SetString("name", "Mia \xF0\x9F\x90\xB1"));
    EXPECT_TRUE(Preferences::SetInt("volume", 8));  // overwrite
    Reload();
    EXPECT_EQ(Preferences::GetInt("volume"), 8);
    EXPECT_EQ(Preferences::GetFloat("speed"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "Mia \xF0\x9F\x90\xB1");

    // Stored as typed entries, so an int that happens to be whole is not mistaken for a float.
    auto stored = Json::Parse(*Files::ReadText(file_));
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ((*stored.value)["volume"]["t"], "int");
    EXPECT_EQ((*stored.value)["speed"]["t"], "float");
}

TEST_F(PreferencesTest, WrongTypeOrMissingKeyGivesTheDefault) {
    Preferences::SetInt("int", 3);
    Preferences::SetFloat("float", 2.0f);
    Preferences::SetString("string", "5");
    // No conversion takes place between types, not even from int to float or from the string "5"
    // to a number; the caller's default comes back.
    EXPECT_EQ(Preferences::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetString("int", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("float", -1), -1);
    EXPECT_EQ(Preferences::GetInt("string", -1), -1);
    EXPECT_EQ(Preferences::GetInt("missing", 42), 42);
    EXPECT_EQ(Preferences::GetString("missing"), "");
    // JSON has no way to write NaN, so it is refused, and the key must not linger in memory
    // either.
    EXPECT_FALSE(Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(Preferences::HasKey("nan"));
}

TEST_F(PreferencesTest, DeletesArePersisted) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    EXPECT_TRUE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::DeleteKey("a"));
    // Reading the file again shows that the deletion reached the disk and not only memory.
    Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::DeleteAll());
    Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, EveryWriteReplacesTheFileWithoutLeftovers) {
    // Five writes to one file leave one name, so each temporary file has been renamed or removed.
    for (int i = 0; i < 5; ++i) Preferences::SetInt("count", i);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.json"});
}

// A damaged file is reported once; the entries it still holds whole are read, and the file is
// kept beside the new one (one copy) when the next change is written.
TEST_F(PreferencesTest, DamagedFileIsReportedKeptAndWhatIsWholeRecovered) {
    // Ends after a comma, so each case below can append its own damaged second entry.
    const std::string kept = R"({"kept": {"t": "string", "v": "yes"}, )";
    struct Case {
        const char* name;
        std::string bytes;
        bool recovered;  // the entry "kept"
    };
    // The binary case passes its length, 11, because the text begins with a NUL that would
    // otherwise end it. In the cut cases "volume" must not be recovered: even where its 3 can be
    // read, the entry's own brace never closes.
    const Case cases[] = {
        {"empty", "", false},
        {"binary", std::string("\x00\xFF\xFE\x01garbage", 11), false},
        {"not an object", R"([1, 2, 3])", false},
        {"bom and junk", "\xEF\xBB\xBF{{", false},
        {"cut inside the last entry", kept + R"("volume": {"t": "int", "v": 3)", true},
        {"cut inside a value", kept + R"("volume": {"t": "string", "v": "thr)", true},
        {"cut after a key", kept + R"("volume": )", true},
        {"trailing junk", kept + R"("other": {"t": "int", "v": 3}} tail)", true},
        {"nested without end", kept + R"("volume": )" + std::string(100000, '['), true},
        {"a broken entry", kept + R"("volume": {"t": "int", "v": 3 "x"}})", true},
    };
    // The suffix is added to the whole name as text, giving preferences.json.damaged in the same
    // folder.
    const fs::path backup = file_.string() + ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.bytes);
        // Must exist before Reload, since the warning is given during loading.
        LogCapture log;
        Reload();
        EXPECT_FALSE(Preferences::HasKey("volume"));
        EXPECT_EQ(Preferences::GetString("kept"), c.recovered ? "yes" : "");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart(file_.string()));

        // This first change rewrites the file, and the damaged original has to be put aside before
        // that.
        EXPECT_TRUE(Preferences::SetInt("after", 1));
        // The copy must match byte for byte. As all cases share one backup path, this also shows
        // that the copy from the case before was replaced.
        EXPECT_EQ(Files::ReadBytes(backup), std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        Reload();
        EXPECT_EQ(Preferences::GetInt("after"), 1);
        EXPECT_EQ(Preferences::GetString("kept"), c.recovered ? "yes" : "");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // the rewritten file is sound
        EXPECT_TRUE(Preferences::SetInt("after", 2));
        EXPECT_EQ(Files::ReadBytes(backup), std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()))
            << "a sound file is never copied over the kept one";
    }
}

// A folder or a pipe where the file should be is never read (a pipe would block): the run
// goes on with preferences in memory, and the path is left as it was.
TEST_F(PreferencesTest, APathThatIsNotAFileIsLeftAlone) {
    fs::create_directories(file_.parent_path());
    const fs::path pipe = file_.parent_path() / "pipe.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The folder case uses config itself, which also holds the pipe, so a store that cleared or
    // replaced it would break the next case.
    for (const fs::path& path : {fs::path(temp_ / "config"), pipe}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        Preferences::SetFilePath(path);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // False reports that nothing was saved, though the value can still be read.
        EXPECT_FALSE(Preferences::SetInt("after", 1));
        EXPECT_EQ(Preferences::GetInt("after"), 1) << "kept for this run";
        EXPECT_FALSE(fs::exists(path.string() + ".damaged"));
    }
    EXPECT_TRUE(fs::is_directory(temp_ / "config"));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(PreferencesTest, DamagedEntriesAreDroppedAndTheRestKept) {
    WriteRaw(R"({"good": {"t": "int", "v": 3},
                 "noType": {"v": 3},
                 "badType": {"t": "bool", "v": true},
                 "mismatch": {"t": "int", "v": "three"},
                 "fraction": {"t": "int", "v": 2.5},
                 "tooBig": {"t": "int", "v": 9999999999},
                 "notObject": 5})");
    // SetUp ran before the raw file existed, so only the Reload below brings these entries in.
    LogCapture log;
    Reload();
    EXPECT_EQ(Preferences::GetInt("good"), 3);
    // Each key breaks one rule: no type, an unknown type, a value of another kind, a fraction, a
    // number beyond the int range, or no object at all. None is rounded or clamped into a usable
    // value.
    for (const char* key : {"noType", "badType", "mismatch", "fraction", "tooBig", "notObject"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    // Six bad entries still give a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(PreferencesPath, DefaultFileLivesOutsideTheDataFolder) {
    // Clearing these keeps the settings of the machine running the test from deciding the result.
    test::ScopedEnvironment prefs("SANDBOX_PREFS_FILE", nullptr);
    test::ScopedEnvironment data("SANDBOX_DATA_DIR", nullptr);
    test::ScopedEnvironment xdgData("XDG_DATA_HOME", nullptr);
    test::ScopedEnvironment home("HOME", "/home/kid");
    {
        test::ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(Preferences::ResolveDefaultFilePath(), fs::path("/home/kid/.config/sandbox/preferences.json"));
        // Different folders mean that clearing the data folder does not take the preferences with
        // it.
        EXPECT_NE(Preferences::ResolveDefaultFilePath().parent_path(), Files::ResolveDefaultPersistentPath());
    }
    {
        test::ScopedEnvironment xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(Preferences::ResolveDefaultFilePath(), fs::path("/cfg/sandbox/preferences.json"));
        // XDG_CONFIG_HOME is still set here, so this shows that SANDBOX_PREFS_FILE wins, and that
        // it names the file itself, with nothing appended.
        test::ScopedEnvironment file("SANDBOX_PREFS_FILE", "/tmp/p.json");
        EXPECT_EQ(Preferences::ResolveDefaultFilePath(), fs::path("/tmp/p.json"));
    }
}

}  // namespace
}  // namespace engine

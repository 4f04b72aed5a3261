/*
 * Saves and loads JSON text and pictures through AppStorage in a temporary data folder and checks
 * paths, contents and log lines. The fixture points the engine's persistent data path at that
 * folder and restores it afterwards. Failures are covered as well: missing files, broken pictures,
 * refused names and a folder that cannot be made. In those cases the calls return nothing or log
 * an error instead of throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "frame/storage/AppStorage.h"
#include "TestPrefs.h"

using namespace frame;
namespace fs = std::filesystem;

namespace {

class AppStorageTest : public ::testing::Test {
protected:
    AppStorageTest() {
        previous_ = engine::Files::PersistentDataPath();
        // Only the path is set; the folder is not created here, so tests that place files by hand
        // must create it first.
        data_ = fixture.Dir() / "data";
        engine::Files::SetPersistentDataPath(data_);
    }
    // Runs before the members are destroyed, so the engine has its old path back by the time the
    // fixture deletes the folder.
    ~AppStorageTest() override { engine::Files::SetPersistentDataPath(previous_); }

    std::string P() const { return engine::Files::PersistentDataPath().string(); }

    FrameFixture fixture;
    fs::path data_;

private:
    fs::path previous_;
};

TEST_F(AppStorageTest, PathsLowerCaseSectionAndFileButNotTheExtension) {
    struct Case { AppSection section; const char* file; const char* ext; const char* tail; };
    for (Case c : {Case{AppSection::Parental, "Data", ".json", "/parental/data.json"},
                   Case{AppSection::ABTest, "MainABTestStatus", ".PNG", "/abtest/mainabteststatus.PNG"},
                   Case{AppSection::Core, "x", "", "/core/x"}}) {
        EXPECT_EQ(AppStorage::GetPath(c.section, c.file, c.ext), P() + c.tail);
    }
}

TEST_F(AppStorageTest, JsonRoundTripCreatesTheFolderAndLogsItsLines) {
    engine::LogCapture log;
    std::string path = P() + "/parental/data.json";
    // Loading before any save gives an empty result and exactly one error.
    EXPECT_FALSE(AppStorage::LoadJSON(AppSection::Parental, "Data"));
    EXPECT_TRUE(log.Contains("NO such a file: " + path));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    AppStorage::SaveJSON(AppSection::Parental, "Data", R"({"a": "ü"})");
    EXPECT_TRUE(log.Contains("Json file created at: " + path));
    EXPECT_TRUE(fs::is_regular_file(path));
    // Section and file names are lower-cased, so "DATA" reaches the data.json that "Data" wrote.
    EXPECT_EQ(AppStorage::LoadJSON(AppSection::Parental, "DATA"), R"({"a": "ü"})");
    std::ifstream raw(path, std::ios::binary);
    EXPECT_EQ(raw.get(), '{');  // no byte-order mark
}

TEST_F(AppStorageTest, PngRoundTripKeepsTheCapitalisedNameAndThePixels) {
    auto picture = engine::Texture::Create(3, 2, "ignored");
    // Neighbouring bytes differ, so swapped channels or flipped rows would fail the comparison
    // below.
    for (size_t i = 0; i < picture->Pixels().size(); ++i) picture->Pixels()[i] = static_cast<uint8_t>(i * 7);
    engine::LogCapture log;
    AppStorage::SaveTexture2D(AppSection::Parental, "Photo_A", picture);
    EXPECT_TRUE(log.Contains("PNG file created at: " + P() + "/parental/photo_a.png"));

    auto back = AppStorage::LoadTexture2D(AppSection::Parental, "Photo_A");
    ASSERT_TRUE(back);
    // The file on disk is photo_a.png, but the texture takes the name as it was asked for, not the
    // one given at creation.
    EXPECT_EQ(back->Name(), "Photo_A");
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_TRUE(std::equal(back->Pixels().begin(), back->Pixels().end(), picture->Pixels().begin()));

    log.Clear();
    EXPECT_FALSE(AppStorage::LoadTexture2D(AppSection::Parental, "Missing"));
    // Unlike a missing JSON file, a missing picture is not logged.
    EXPECT_TRUE(log.Lines().empty());
}

// A broken cached picture is a miss, so the caller fetches it again instead of showing it.
TEST_F(AppStorageTest, ABrokenPngIsACacheMiss) {
    fs::create_directories(data_ / "parental");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load. The name is lower case because "Broken" is looked up that way.
    std::ofstream(data_ / "parental" / "broken.png") << "not a picture";
    EXPECT_FALSE(AppStorage::LoadTexture2D(AppSection::Parental, "Broken"));
}

TEST_F(AppStorageTest, NamesThatAreNotPlainFileNamesAreRefused) {
    fs::create_directories(data_);
    for (const char* name : {"../escape", "a/b", "..", "", "x\ny", "/abs"}) {
        // Captured anew for each name, so the count of 4 below stands for one error from each of
        // the two saves and two loads.
        engine::LogCapture log;
        AppStorage::SaveJSON(AppSection::Parental, name, "{}");
        AppStorage::SaveTexture2D(AppSection::Parental, name, engine::Texture::Create(1, 1));
        EXPECT_FALSE(AppStorage::LoadJSON(AppSection::Parental, name)) << name;
        EXPECT_FALSE(AppStorage::LoadTexture2D(AppSection::Parental, name)) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 4) << name;
        EXPECT_FALSE(log.ContainsPart("created at")) << name;
    }
    EXPECT_FALSE(fs::exists(fixture.Dir() / "escape.json"));
    // Accepting "a/b" would have left a folder "a" here.
    EXPECT_FALSE(fs::exists(data_ / "parental" / "a"));
}

TEST_F(AppStorageTest, AWriteFailureIsLoggedAndSwallowed) {
    fs::create_directories(data_);
    // A plain file takes the name of the section's folder, so the folder cannot be created and
    // both saves must fail.
    std::ofstream(data_ / "core") << "a file where the folder should be";
    engine::LogCapture log;
    EXPECT_NO_THROW(AppStorage::SaveJSON(AppSection::Core, "settings", "{}"));
    EXPECT_NO_THROW(AppStorage::SaveTexture2D(AppSection::Core, "pic", engine::Texture::Create(1, 1)));
    // At least one error for each save; further lines are allowed.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
    EXPECT_FALSE(log.ContainsPart("created at"));
}

TEST_F(AppStorageTest, DomainIsSetEitherWay) {
    EXPECT_EQ(AppStorage::CdnDomain(), "");
    AppStorage::SetDomain("https://cdn.example");
    EXPECT_EQ(AppStorage::CdnDomain(), "https://cdn.example");
    // With an argument CdnDomain sets the value, as SetDomain does; without one it reads it.
    AppStorage::CdnDomain("https://other.example");
    EXPECT_EQ(AppStorage::CdnDomain(), "https://other.example");
}

}  // namespace

/*
 * Exercises the Files helpers and AtomicFile on a real file system, inside a TempFolder that each
 * disk test makes for itself. Most tests write through Files, then look at the result with
 * std::filesystem or a raw stream, so a mistake shared by reading and writing can't hide itself.
 * Failures are expected as false or empty results, not exceptions. The two persistent path tests
 * cover first how the default folder is picked from the environment, then how relative names are
 * joined to a folder that was set.
 */
#include "engine/io/AtomicFile.h"
#include "engine/io/Files.h"

#include "tests/engine/io/ScopedEnvironment.h"
#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TempFolder;

// Walks subfolders too and keeps bare names, so a stray temporary file shows up at any depth.
// Directory order is unspecified, which is why callers compare against a list of one name.
std::vector<std::string> AllNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(Files, TextAndBytesRoundTrip) {
    TempFolder temp;
    auto text = temp / "deep/er/notes.txt";  // missing folders are made
    // The accented letter is two UTF-8 bytes; both must come back unchanged.
    ASSERT_TRUE(Files::WriteText(text, "h\xC3\xA9llo\n"));
    EXPECT_EQ(Files::ReadText(text).value_or(""), "h\xC3\xA9llo\n");

    // The zeros at both ends show that the length is not taken from a terminator, and the byte
    // order mark in the middle shows that the byte functions leave it in.
    std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0xEF, 0xBB, 0xBF, '\n', 0};
    ASSERT_TRUE(Files::WriteBytes(temp / "blob", bytes));
    EXPECT_EQ(Files::ReadBytes(temp / "blob").value_or(std::vector<std::uint8_t>{}), bytes);

    EXPECT_FALSE(Files::ReadText(temp / "missing").has_value());
}

TEST(Files, ByteOrderMarkIsNeitherReadNorWritten) {
    TempFolder temp;
    {
        // A raw stream is used because WriteText would drop the mark. The enclosing block closes
        // the stream, so the bytes have reached the file before ReadText opens it.
        std::ofstream out(temp / "bom.txt", std::ios::binary);
        out << "\xEF\xBB\xBFtext";
    }
    EXPECT_EQ(Files::ReadText(temp / "bom.txt").value_or(""), "text");

    ASSERT_TRUE(Files::WriteText(temp / "out.txt", "\xEF\xBB\xBFtext"));
    // Seven bytes go in and the three of the mark are dropped, leaving 4. The size is compared
    // because ReadText would hide a mark that had been written.
    EXPECT_EQ(fs::file_size(temp / "out.txt"), 4u);
}

TEST(Files, WriteReplacesAtomicallyAndLeavesNoTemporaryFiles) {
    TempFolder temp;
    auto target = temp / "save.json";
    ASSERT_TRUE(Files::WriteText(target, "old"));
    ASSERT_TRUE(Files::WriteText(target, "new"));
    EXPECT_EQ(Files::ReadText(target).value_or(""), "new");
    EXPECT_EQ(AllNames(temp.Path()), std::vector<std::string>{"save.json"});

    {
        // Until it is committed, a write in progress is invisible at the target.
        auto file = AtomicFile::Create(target);
        ASSERT_TRUE(file.has_value());
        std::string part = "half-written";
        // Write gets a pointer and a length, so part has to stay alive for the call.
        ASSERT_TRUE(file->Write({reinterpret_cast<const std::uint8_t*>(part.data()), part.size()}));
        // The temporary file shares the target's folder because a rename can replace a file
        // atomically only within one file system.
        EXPECT_EQ(file->TemporaryPath().parent_path(), target.parent_path());
        EXPECT_EQ(Files::ReadText(target).value_or(""), "new");
    }  // dropped without Commit
    EXPECT_EQ(Files::ReadText(target).value_or(""), "new");
    // Destroying the uncommitted AtomicFile has to remove its temporary file as well as leave the
    // target alone.
    EXPECT_EQ(AllNames(temp.Path()), std::vector<std::string>{"save.json"});
}

TEST(Files, WriteIntoImpossiblePlaceFails) {
    TempFolder temp;
    ASSERT_TRUE(Files::WriteText(temp / "file", "x"));
    EXPECT_FALSE(Files::WriteText(temp / "file/child.txt", "y"));  // parent is a file
    EXPECT_FALSE(Files::WriteText(temp.Path(), "y"));              // target is a folder
    // The failed writes must clean up after themselves: one name means neither left a temporary
    // file.
    EXPECT_EQ(AllNames(temp.Path()), std::vector<std::string>{"file"});
}

// What is not a readable regular file is a logged failure naming the path, never a throw or a
// wait: a folder, a pipe no one writes to, a missing file.
TEST(Files, ReadingWhatIsNoFileFailsAndNamesThePath) {
    TempFolder temp;
    fs::create_directories(temp / "folder" / "inside");
    // Opening a pipe for plain reading blocks until a writer appears, so a reader that skipped the
    // type check would hang here instead of failing.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* why;
    };
    for (const Case& c : {Case{"folder", "it is a folder"}, Case{"pipe", "not a regular file"},
                          Case{"missing", "No such file"}}) {
        // A fresh capture for each case keeps a message about an earlier path from satisfying the
        // check.
        LogCapture log;
        EXPECT_FALSE(Files::ReadBytes(temp / c.name)) << c.name;
        EXPECT_FALSE(Files::ReadText(temp / c.name)) << c.name;
        EXPECT_TRUE(log.ContainsPart("Cannot read '" + (temp / c.name).string() + "': " + c.why)) << c.name;
    }
}

TEST(Files, DeleteUnderNeverReachesOutside) {
    TempFolder temp;
    auto outside = temp / "outside";
    auto inside = temp / "inside";
    ASSERT_TRUE(Files::WriteText(outside / "keep.txt", "keep"));
    ASSERT_TRUE(Files::WriteText(outside / "sub/keep2.txt", "keep"));
    ASSERT_TRUE(Files::WriteText(inside / "a.txt", "a"));
    ASSERT_TRUE(Files::WriteText(inside / "nested/deeper/b.txt", "b"));
    // Links sit at the top and one level down, so both the first pass and the recursion have to
    // remove the link itself and not walk through it.
    fs::create_directory_symlink(outside, inside / "link-to-folder");
    fs::create_directory_symlink(outside, inside / "nested/link-to-folder");
    fs::create_symlink(outside / "keep.txt", inside / "link-to-file");

    ASSERT_TRUE(Files::DeleteUnder(inside));

    EXPECT_TRUE(fs::is_directory(inside));
    // Empty means the links are gone too, not just skipped, while the folder itself stays.
    EXPECT_TRUE(fs::is_empty(inside));
    EXPECT_EQ(Files::ReadText(outside / "keep.txt").value_or(""), "keep");
    EXPECT_EQ(Files::ReadText(outside / "sub/keep2.txt").value_or(""), "keep");

    // A folder that is itself a link is not cleared: its contents live somewhere else.
    fs::create_directory_symlink(outside, temp / "alias");
    EXPECT_FALSE(Files::DeleteUnder(temp / "alias"));
    EXPECT_TRUE(Files::Exists(outside / "keep.txt"));
}

TEST(Files, FolderOperations) {
    TempFolder temp;
    ASSERT_TRUE(Files::CreateFolder(temp / "a/b/c"));
    EXPECT_TRUE(Files::CreateFolder(temp / "a/b/c"));  // already there is fine
    ASSERT_TRUE(Files::WriteText(temp / "a/z.txt", ""));
    ASSERT_TRUE(Files::WriteText(temp / "a/m.txt", ""));
    // The z file was written first and the folder b sits beside it, so the result depends on both
    // the sorting and the filter.
    EXPECT_EQ(Files::List(temp / "a"), (std::vector<std::string>{"m.txt", "z.txt"}));  // files only, sorted

    EXPECT_TRUE(Files::DeleteFile(temp / "a/z.txt"));
    EXPECT_FALSE(Files::Exists(temp / "a/z.txt"));
    // Deleting reports whether the file is absent afterwards, so callers need no existence check
    // first.
    EXPECT_TRUE(Files::DeleteFile(temp / "a/z.txt"));  // already gone
    EXPECT_FALSE(Files::DeleteFile(temp / "a/b"));     // folders need DeleteUnder
    EXPECT_TRUE(Files::Exists(temp / "a/b/c"));
}

TEST(Files, DefaultPersistentPath) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // SANDBOX_DATA_DIR wins and is used as it stands; XDG_DATA_HOME comes next and gets "sandbox"
    // appended; HOME is the last resort. An empty variable counts as unset, and a relative
    // XDG_DATA_HOME is passed over.
    const Case cases[] = {
        {"/override", "/xdg", "/home/kid", "/override"},
        {nullptr, "/xdg", "/home/kid", "/xdg/sandbox"},
        {"", "/xdg", "/home/kid", "/xdg/sandbox"},
        {nullptr, "relative/xdg", "/home/kid", "/home/kid/.local/share/sandbox"},
        {nullptr, nullptr, "/home/kid", "/home/kid/.local/share/sandbox"},
    };
    for (const auto& c : cases) {
        // The three guards are named locals so that they are still alive when the path is resolved
        // below.
        ScopedEnvironment dataDir("SANDBOX_DATA_DIR", c.dataDir);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(Files::ResolveDefaultPersistentPath(), fs::path(c.expected));
    }
}

TEST(Files, PersistentPathStaysInsideTheDataFolder) {
    TempFolder temp;
    // The setter is static, so the folder applies to the calls that follow, not to one object.
    Files::SetPersistentDataPath(temp.Path());
    EXPECT_EQ(Files::PersistentDataPath(), temp.Path());
    EXPECT_EQ(Files::PersistentPath("saves/slot1.json").value_or(""), temp / "saves/slot1.json");
    // A name that climbs out of the folder gives no path at all, rather than one trimmed to fit.
    EXPECT_FALSE(Files::PersistentPath("../elsewhere").has_value());
}

}  // namespace
}  // namespace engine

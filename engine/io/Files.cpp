/*
 * Reads, writes, lists and deletes files, and settles where the game's data lives. Text goes
 * through the byte functions: ReadText drops a leading UTF-8 byte order mark after ReadBytes, and
 * WriteText drops it before WriteBytes, which makes the parent folder and leaves the replacement
 * to AtomicFile. Failed reads and writes come back as none or false. The data folder is the only
 * state kept between calls; a mutex guards it, and it is worked out on first use unless it was set
 * before.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SafePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct PathState {
    std::mutex mutex;
    std::optional<Files::Path> persistent;
};

PathState& State() {
    static PathState state;
    return state;
}

// A variable set to an empty string counts as unset.
std::optional<Files::Path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return Files::Path(value);
}

std::string Quoted(const Files::Path& path) { return "'" + path.string() + "'"; }

bool EnsureParent(const Files::Path& path) {
    auto parent = path.parent_path();
    // A bare file name has no parent, so there is nothing to create.
    return parent.empty() || Files::CreateFolder(parent);
}

}  // namespace

// The first usable setting wins: SANDBOX_DATA_DIR is taken as it stands, while the other folders
// get a "sandbox" subfolder. With only HOME=/home/a set, the result is
// /home/a/.local/share/sandbox. The folder is not created here.
Files::Path Files::ResolveDefaultPersistentPath() {
    if (auto dir = FromEnvironment("SANDBOX_DATA_DIR")) return *dir;
    // The XDG rules ignore relative values.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "sandbox";
    if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share" / "sandbox";
    std::error_code ec;
    auto fallback = std::filesystem::temp_directory_path(ec) / "sandbox";
    Log::Warning("No home folder; keeping game data in " + Quoted(fallback));
    return fallback;
}

void Files::SetPersistentDataPath(Path path) {
    std::lock_guard lock(State().mutex);
    // Paths handed out earlier are copies and do not follow this change.
    State().persistent = std::move(path);
}

Files::Path Files::PersistentDataPath() {
    std::lock_guard lock(State().mutex);
    // Resolved once and then kept, so later changes to the environment have no effect. The mutex
    // is held meanwhile and is not recursive, so the resolving code must not call
    // PersistentDataPath.
    if (!State().persistent) State().persistent = ResolveDefaultPersistentPath();
    return *State().persistent;
}

std::optional<Files::Path> Files::PersistentPath(std::string_view relative) {
    return SafePath::Join(PersistentDataPath(), relative);
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const Path& path) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<std::uint8_t>> {
        Log::Warning("Cannot read " + Quoted(path) + ": " + why);
        return std::nullopt;
    };
    // Non-blocking, so that a pipe in the file's place cannot hold the caller; only a regular
    // file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below. The failure text is built before this
    // destructor runs, so closing cannot disturb the errno it reports.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the type checked belongs to the very file that is
    // read.
    if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a folder");
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    std::vector<std::uint8_t> bytes;
    // The size only sets the reservation. The loop reads until the end, so a file that grew or
    // shrank since is still handled.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

std::optional<std::string> Files::ReadText(const Path& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    return text;
}

bool Files::WriteBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    if (!EnsureParent(path)) return false;
    auto file = AtomicFile::Create(path);
    // Commit runs only after a complete write. Otherwise the file object's destructor removes the
    // temporary file and the old target stays.
    return file && file->Write(bytes) && file->Commit();
}

bool Files::WriteText(const Path& path, std::string_view text) {
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    return WriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool Files::Exists(const Path& path) {
    std::error_code ec;
    // An error during the lookup, such as a folder that may not be searched, counts as not
    // existing.
    return std::filesystem::exists(path, ec);
}

bool Files::CreateFolder(const Path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Judged by what is there now, because create_directories also returns false for a folder that
    // already existed.
    if (std::filesystem::is_directory(path)) return true;
    Log::Error("Cannot create folder " + Quoted(path) + (ec ? ": " + ec.message() : std::string()));
    return false;
}

bool Files::DeleteFile(const Path& path) {
    std::error_code ec;
    // Does not follow links, so a link to a folder passes the check below and only the link is
    // removed.
    auto status = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::is_directory(status)) {
        Log::Error("Not deleting " + Quoted(path) + ": it is a folder");
        return false;
    }
    // A file that is already gone sets no error, so deleting it counts as success.
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("Cannot delete " + Quoted(path) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteUnder(const Path& folder) {
    std::error_code ec;
    // A link to a folder is refused here, since clearing it would empty a folder somewhere else. A
    // missing folder counts as already clear.
    auto status = std::filesystem::symlink_status(folder, ec);
    if (!std::filesystem::is_directory(status)) {
        if (!std::filesystem::exists(status)) return true;
        Log::Error("Not clearing " + Quoted(folder) + ": not a real folder");
        return false;
    }
    // The folder itself stays. A child that cannot be removed is logged and makes the result
    // false, but the loop goes on to the next.
    bool ok = true;
    // remove_all on a child never follows links: a link is removed as a link.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        std::filesystem::remove_all(it->path(), removeError);
        if (removeError) {
            Log::Error("Cannot delete " + Quoted(it->path()) + ": " + removeError.message());
            ok = false;
        }
    }
    if (ec) {
        Log::Error("Cannot list " + Quoted(folder) + ": " + ec.message());
        ok = false;
    }
    return ok;
}

// Returns bare file names and leaves out subfolders. A folder that cannot be opened gives an empty
// list, with nothing logged.
std::vector<std::string> Files::List(const Path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine

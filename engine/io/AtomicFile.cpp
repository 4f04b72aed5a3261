/*
 * Replaces a file by filling a hidden temporary one beside it and renaming that over the target.
 * The order is Create, any number of Write calls, then Commit. An fd_ of -1 marks an object that
 * was committed, discarded or moved from: Write and Commit then return false and Discard does
 * nothing. A failed write is remembered in failed_, so a later Commit drops the partial file
 * instead of putting it in place.
 */
#include "engine/io/AtomicFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

std::string Describe(const std::filesystem::path& path, int error) {
    return "'" + path.string() + "': " + std::strerror(error);
}

// Makes the rename itself durable; a failure here only weakens that, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    // A target without a folder part has an empty parent path, which stands for the current
    // folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

// The source's descriptor becomes -1, so its destructor does not delete the file the new object
// now owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        // Closes and removes the temporary file this object may still own, before its path and
        // descriptor are overwritten.
        Discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
    }
    return *this;
}

AtomicFile::~AtomicFile() { Discard(); }

std::optional<AtomicFile> AtomicFile::Create(const std::filesystem::path& target) {
    if (target.empty() || !target.has_filename()) {
        Log::Error("Cannot write '" + target.string() + "': not a file path");
        return std::nullopt;
    }
    std::random_device device;
    int lastError = 0;
    // Hidden name in the same folder, so the final rename never crosses file systems.
    for (int attempt = 0; attempt < 8; ++attempt) {
        char suffix[16];
        // Eight hex digits, so "save.json" might become ".save.json.tmp-0000002a".
        std::snprintf(suffix, sizeof suffix, "%08x", device());
        auto temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return AtomicFile(target, temporary, fd);
        lastError = errno;
        // O_EXCL refuses a name already in use, and only that case is worth a new suffix.
        if (lastError != EEXIST) break;
    }
    Log::Error("Cannot write " + Describe(target, lastError));
    return std::nullopt;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    const auto* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 60 of 100 are taken, the next pass sends the
        // other 40.
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot write " + Describe(target_, errno));
            failed_ = true;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0) return false;
    if (failed_) {
        Discard();
        return false;
    }
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(fd_) != 0) {
        Log::Error("Cannot flush " + Describe(target_, errno));
        Discard();
        return false;
    }
    // Cleared before closing so that the descriptor is not closed twice. Discard does nothing from
    // here on, so the failure branches below unlink the temporary file themselves.
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        Log::Error("Cannot close " + Describe(target_, errno));
        ::unlink(temporary_.c_str());
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Log::Error("Cannot replace " + Describe(target_, errno));
        ::unlink(temporary_.c_str());
        return false;
    }
    SyncFolder(target_.parent_path());
    return true;
}

void AtomicFile::Discard() {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlink(temporary_.c_str());
}

}  // namespace engine

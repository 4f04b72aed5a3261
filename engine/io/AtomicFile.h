#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

// Writes a file so that readers see either the old one or the whole new one: the bytes go to a
// temporary file beside the target, which Commit() flushes to disk and renames over it.
// Dropped without Commit(), it removes the temporary file and leaves the target alone.
class AtomicFile {
public:
    // None (and an error in the log) when the folder is missing or not writable.
    static std::optional<AtomicFile> Create(const std::filesystem::path& target);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool Write(std::span<const std::uint8_t> bytes);
    bool Commit();
    void Discard();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace engine

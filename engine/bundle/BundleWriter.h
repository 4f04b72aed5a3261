#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Makes bundle files (see BundleFormat): content tools and tests build bundles with it. It
// writes what it is given without judging it, so tests can make hostile bundles as well;
// reading is where bundles are checked.
class BundleWriter {
public:
    explicit BundleWriter(std::string name, std::int64_t version = 1);

    BundleWriter& Add(std::string path, std::string_view text);
    BundleWriter& Add(std::string path, std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t> Write() const;
    bool WriteFile(const std::filesystem::path& file) const;  // atomic; false (logged) on failure

    // Header and data around a manifest given as text, for bundles no writer would make.
    static std::vector<std::uint8_t> Assemble(std::string_view manifest, std::span<const std::uint8_t> data);

private:
    struct File {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    std::string name_;
    std::int64_t version_;
    std::vector<File> files_;
};

}  // namespace engine

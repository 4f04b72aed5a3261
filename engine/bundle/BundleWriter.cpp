/*
 * Builds a bundle in memory from files added one by one. Add collects paths and bytes, Write lays
 * them out with a matching manifest, and Assemble joins header, manifest and data. Paths and names
 * are not checked here; BundleFormat::Parse does that on reading.
 */
#include "engine/bundle/BundleWriter.h"

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/Crc32.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

BundleWriter::BundleWriter(std::string name, std::int64_t version) : name_(std::move(name)), version_(version) {}

BundleWriter& BundleWriter::Add(std::string path, std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return Add(std::move(path), std::span<const std::uint8_t>(data, text.size()));
}

// Copies the bytes, so the caller's buffer may go once this returns.
BundleWriter& BundleWriter::Add(std::string path, std::span<const std::uint8_t> bytes) {
    files_.push_back({std::move(path), {bytes.begin(), bytes.end()}});
    return *this;
}

std::vector<std::uint8_t> BundleWriter::Write() const {
    Json::Value manifest = Json::Value::object();
    manifest["name"] = name_;
    manifest["version"] = version_;
    Json::Value files = Json::Value::array();
    std::vector<std::uint8_t> data;
    for (const auto& f : files_) {
        Json::Value entry = Json::Value::object();
        entry["path"] = f.path;
        // Read before this file's bytes are appended, so it is where they will start: files of 812
        // and 100 bytes get offsets 0 and 812.
        entry["offset"] = data.size();
        entry["size"] = f.bytes.size();
        entry["crc"] = Crc32::Of(f.bytes);
        files.push_back(std::move(entry));
        data.insert(data.end(), f.bytes.begin(), f.bytes.end());
    }
    manifest["files"] = std::move(files);
    return Assemble(Json::Write(manifest), data);
}

bool BundleWriter::WriteFile(const std::filesystem::path& file) const { return Files::WriteBytes(file, Write()); }

// Takes the manifest as plain text and does not check it against data.
std::vector<std::uint8_t> BundleWriter::Assemble(std::string_view manifest, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(BundleFormat::kMagic.begin(), BundleFormat::kMagic.end());
    auto length = static_cast<std::uint32_t>(manifest.size());
    // Lowest byte first, as Parse reads it: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), manifest.begin(), manifest.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace engine

/*
 * Reads the project's layer collision rows from JSON and writes them into a matrix with one 32-bit
 * mask per layer. The parsed rows stay in one process-wide store, so settings made anew after an
 * engine reset get them again without touching the file. Loading a file replaces the store and
 * refills the live matrix, which drops earlier SetLayerCollision calls.
 */
#include "engine/physics/LayerRows.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Simulation.h"
#include "engine/scene/Assets.h"

namespace engine::phys {

namespace {

// One row: the layer meets exactly the listed layers and no other.
struct Row {
    int layer = 0;
    // Bit b stands for layer b. An empty collidesWith list leaves 0, so the layer meets nothing.
    uint32_t meets = 0;
};

struct Rows {
    bool read = false;
    std::vector<Row> rows;
};

Rows& Project() {
    static Rows rows;
    return rows;
}

std::optional<int> ReadLayer(const Json::Value& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Read wide and range-checked before narrowing: 4294967296 is refused here, while a 32-bit int
    // could turn it into layer 0.
    auto n = value.get<long long>();
    if (n < 0 || n >= Physics::kLayerCount) return std::nullopt;
    return static_cast<int>(n);
}

bool Parse(const std::string& text, std::vector<Row>& out, std::string& error) {
    auto parsed = Json::Parse(text);
    if (!parsed) return error = parsed.error, false;
    const auto& root = *parsed.value;
    if (!root.is_object()) return error = std::string("expected object, got ") + Json::KindName(root), false;
    // A file without the key is valid and has no rows.
    if (!root.contains("layerCollisions")) return true;
    const auto& list = root["layerCollisions"];
    if (!list.is_array()) return error = "layerCollisions: expected array", false;
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("layer") || !entry.contains("collidesWith"))
            return error = "a row needs 'layer' and 'collidesWith'", false;
        auto layer = ReadLayer(entry["layer"]);
        if (!layer) return error = "layer: expected a whole number from 0 to 31", false;
        const auto& with = entry["collidesWith"];
        if (!with.is_array()) return error = "collidesWith: expected array", false;
        Row row{*layer, 0};
        for (const auto& other : with) {
            auto b = ReadLayer(other);
            if (!b) return error = "collidesWith: expected whole numbers from 0 to 31", false;
            row.meets |= LayerBit(*b);
        }
        out.push_back(row);
    }
    return true;
}

bool ReadRows(const std::filesystem::path& file) {
    auto& project = Project();
    project.read = true;  // a broken file is reported once, not at every reset
    project.rows.clear();
    // Parse fills a local list, so rows read before an error are dropped and a broken file is
    // never applied in part.
    std::vector<Row> rows;
    std::string error;
    auto text = Files::ReadText(file);
    if (!text) error = "unreadable";
    else if (Parse(*text, rows, error)) project.rows = std::move(rows);
    if (!error.empty()) Log::Warning("Layer collisions '" + file.string() + "' not loaded: " + error + "; every layer meets every layer");
    return error.empty();
}

// Runs while the settings are first made, so it must not ask for them.
void EnsureRead() {
    if (Project().read) return;
    // A missing default file gives no warning; it is marked as read so the disk is not asked
    // again.
    auto file = Physics::DefaultLayerFile();
    if (Files::Exists(file)) ReadRows(file);
    else Project().read = true;
}

}  // namespace

// Each row writes both halves of the matrix, so it stays symmetric and a later row wins. If row 1
// lists layer 2 but a later row 2 omits layer 1, both bits end up clear.
void ApplyProjectRows(std::array<uint32_t, 32>& matrix) {
    EnsureRead();
    for (const auto& row : Project().rows) {
        auto a = static_cast<size_t>(row.layer);
        for (int b = 0; b < Physics::kLayerCount; ++b) {
            auto ub = static_cast<size_t>(b);
            if (row.meets & LayerBit(b)) {
                matrix[a] |= LayerBit(b);
                matrix[ub] |= LayerBit(row.layer);
            } else {
                matrix[a] &= ~LayerBit(b);
                matrix[ub] &= ~LayerBit(row.layer);
            }
        }
    }
}

}  // namespace engine::phys

namespace engine {

std::filesystem::path Physics::DefaultLayerFile() { return std::filesystem::path(Assets::Root()) / "config" / "physics.json"; }

// After a failed load the rows are empty, so the matrix still goes back to all ones and earlier
// rows are gone.
bool Physics::LoadLayerRows(const std::filesystem::path& file) {
    bool loaded = phys::ReadRows(file);
    // The rows take effect now, for the world that runs and the next one.
    phys::Config().matrix.fill(0xFFFFFFFFu);
    phys::ApplyProjectRows(phys::Config().matrix);
    if (auto* s = phys::Sim::Get()) s->LayersChanged();
    return loaded;
}

}  // namespace engine

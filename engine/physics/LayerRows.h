#pragma once
// Private to engine/physics: the project's layer collision rows, read from data.
#include <array>
#include <cstdint>
#include <filesystem>

namespace engine::phys {

// Applies the rows read from the project file (read once per process) to a fresh matrix.
void ApplyProjectRows(std::array<uint32_t, 32>& matrix);

}  // namespace engine::phys

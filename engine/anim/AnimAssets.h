#pragma once
// Internal: how the animation components load their data assets by path.
#include <memory>
#include <string_view>

namespace engine {
struct SkeletonData;
struct Clip;
}  // namespace engine

namespace engine::anim_detail {

std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view path);
std::shared_ptr<const Clip> LoadClip(std::string_view path);

}  // namespace engine::anim_detail

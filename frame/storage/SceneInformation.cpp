/*
 * Keeps one text in a function-local static, empty until first set, which outlives the scenes that
 * write and read it.
 */
#include "frame/storage/SceneInformation.h"

namespace frame {

namespace {
std::string& Value() {
    static std::string value;
    return value;
}
}  // namespace

const std::string& SceneInformation::CrossSceneInformation() { return Value(); }
void SceneInformation::CrossSceneInformation(std::string value) { Value() = std::move(value); }

}  // namespace frame

#pragma once
#include <string>

namespace frame {

// A text carried from one scene to the next.
class SceneInformation {
public:
    static const std::string& CrossSceneInformation();
    static void CrossSceneInformation(std::string value);
};

}  // namespace frame

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

// A scripted touch and key sequence for reproducible runs, one event a line:
//   <frame> down <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> up <finger> [<x> <y>]
//   <frame> cancel <finger>
//   <frame> vanish <finger>
//   <frame> key <escape|a|space>
// Frames count from 0; positions are screen pixels, origin bottom left. '#' starts a comment.
class InputScript {
public:
    struct Step {
        long frame = 0;
        std::string action;
        int finger = 0;
        Vector2 position;
        bool hasPosition = false;
        Key key = Key::Escape;
    };

    // None, with the line number in error, when a line cannot be read.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);

    // Injects every step due at this frame; call before Engine::Frame.
    void Feed(long frame);
    bool Finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace engine

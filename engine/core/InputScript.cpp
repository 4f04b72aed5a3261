/*
 * Reads a text script of touches and keys and replays it through the same injection calls that
 * devices use. Parse turns lines into steps sorted by frame, stopping at the first bad line; Load
 * fetches the text from disk and hands it to Parse. Feed then walks the steps with a cursor that
 * only moves forward, so one script object plays once. What it injects waits in the Input queue
 * until the next frame begins.
 */
#include "engine/core/InputScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of
    // failure.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cuts the comment before parsing, so a line holding just a comment counts as blank and a
        // step may have a note after it.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Step s;
        if (!(words >> s.frame)) {
            // The failed number read leaves words in an error state, so the line is read afresh to
            // tell a blank line from one that starts with something else.
            std::string rest;
            if (std::istringstream(line) >> rest) return fail("expected a frame number");
            continue;  // blank line
        }
        if (s.frame < 0) return fail("negative frame");
        if (!(words >> s.action)) return fail("expected an action");
        if (s.action == "key") {
            std::string k;
            if (!(words >> k)) return fail("expected a key name");
            if (k == "escape" || k == "back") s.key = Key::Escape;
            else if (k == "a") s.key = Key::A;
            else if (k == "space") s.key = Key::Space;
            else return fail("unknown key '" + k + "'");
        } else if (s.action == "down" || s.action == "move" || s.action == "up") {
            if (!(words >> s.finger)) return fail("expected a finger id");
            float x, y;
            // Down and move need both coordinates. An up may leave them out; hasPosition then
            // stays false and Feed ends the touch where it was.
            if (words >> x >> y) {
                s.position = {x, y};
                s.hasPosition = true;
            } else if (s.action != "up") {
                return fail("expected x and y");
            }
        } else if (s.action == "cancel" || s.action == "vanish") {
            if (!(words >> s.finger)) return fail("expected a finger id");
        } else {
            return fail("unknown action '" + s.action + "'");
        }
        script.steps_.push_back(s);
    }
    // Lines may come in any frame order. The sort is stable, so steps of the same frame keep their
    // order in the text: a down written before an up is injected first.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    };
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    // A pipe is read: the person running the game named it.
    std::error_code ec;
    // The error_code form does not throw; for a missing path it returns false, and the open below
    // reports the failure.
    if (std::filesystem::is_directory(path, ec)) return fail("it is a folder");
    std::ifstream f(path);
    if (!f) return fail("cannot open it");
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return fail("read error");
    // Parse errors pass through with a line number but without the path.
    return Parse(ss.str(), error);
}

void InputScript::Feed(long frame) {
    // Takes overdue steps too: with steps at frames 3 and 5, a first call with 5 injects both.
    // Calling again with the same or a lower frame injects nothing.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        const Step& s = steps_[next_++];
        if (s.action == "down") Input::TouchDown(s.finger, s.position);
        else if (s.action == "move") Input::TouchMove(s.finger, s.position);
        else if (s.action == "up") {
            if (s.hasPosition) Input::TouchUp(s.finger, s.position);
            else Input::TouchUp(s.finger);
        } else if (s.action == "cancel") Input::TouchCancel(s.finger);
        else if (s.action == "vanish") Input::TouchVanish(s.finger);
        else if (s.action == "key") Input::KeyPress(s.key);
    }
}

}  // namespace engine

/*
 * Supplies the animation tests with one small skeleton and a recorder that turns the callbacks of
 * an animation state into a line of text. A test parses the skeleton, builds a state on it,
 * attaches the recorder before setting animations, and compares the joined text with an expected
 * string.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"

namespace anim_test {

// idle 1 s; tap 0.5 s with two events; zero has no length; wave turns "arm" 0 -> 90 degrees.
inline const char* kSkeletonJson = R"({
  "name": "test",
  "texture": "characters/test",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 0, "y": 1},
    {"name": "hand", "parent": "arm", "x": 1, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body", "color": "ff000080"},
    {"name": "item", "bone": "hand"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"width": 2, "height": 4, "y": 2}},
      "item": {"item-1": {"width": 0.5, "height": 0.5}}
    },
    "small": {"body": {"body": {"width": 1, "height": 1}}},
    "big-item": {"item": {"item-1": {"width": 3, "height": 3}}}
  },
  "animations": {
    "idle": {"duration": 1},
    "tap": {"duration": 0.5, "events": [
      {"time": 0.1, "name": "sound", "string": "tap.wav"},
      {"time": 0.4, "name": "hit"}
    ]},
    "zero": {},
    "wave": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}
  }
})";

// Parses anew on each call. A parse failure is reported with its message but does not stop the
// test, so the result can be null.
inline std::shared_ptr<const engine::SkeletonData> TestData() {
    std::string error;
    auto data = engine::SkeletonData::Parse(kSkeletonJson, "test", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Every notification of a state, as "start:idle", "event:tap:sound=tap.wav", ...; "|" marks
// the end of each Step.
class Recorder {
public:
    // The handlers capture this, so the recorder must stay at the same address for as long as the
    // state can notify it.
    explicit Recorder(engine::AnimationState& state) : state_(state) {
        state.Started().Add([this](engine::TrackEntry e) { Note("start", e); });
        state.Interrupted().Add([this](engine::TrackEntry e) { Note("interrupt", e); });
        state.Completed().Add([this](engine::TrackEntry e) { Note("complete", e); });
        state.Ended().Add([this](engine::TrackEntry e) { Note("end", e); });
        state.UserEvent().Add([this](engine::TrackEntry e, const engine::AnimationEvent& ev) {
            Note("event", e);
            // Note has just pushed an entry, so back() is the one for this event: "event:tap"
            // grows to "event:tap:sound=tap.wav", or to "event:tap:hit" when the event has no
            // text.
            log.back() += ":" + ev.name + (ev.text.empty() ? "" : "=" + ev.text);
        });
    }

    // The bar is pushed after the update, so whatever was noted since the previous bar, including
    // callbacks from calls made between steps, belongs to this step.
    void Step(float seconds) {
        state_.Update(seconds);
        log.push_back("|");
    }

    std::string Text() const {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        return out;
    }

    std::vector<std::string> log;

private:
    void Note(const char* what, engine::TrackEntry e) {
        log.push_back(std::string(what) + ":" + (e.IsEmptyAnimation() ? std::string("<empty>") : e.AnimationName()));
    }
    engine::AnimationState& state_;
};

}  // namespace anim_test

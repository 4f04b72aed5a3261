/*
 * Gives UI tests a freshly reset engine, a 2340 x 1080 screen and an event system, with helpers to
 * build elements and play touches. Touches are queued through Input and take effect when a frame
 * runs, so the helpers step the engine after each change.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchInputModule.h"

namespace engine::uitest {

// Compares each axis on its own; a difference of exactly eps still passes.
inline bool Near(Vector2 a, Vector2 b, float eps = 0.01f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// A phone screen with an event system; canvases and elements are made on request.
class UiTest : public ::testing::Test {
protected:
    // A fixture that overrides this must call it before creating objects, because the reset comes
    // first.
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(2340, 1080);
        Object es = Object::Create("EventSystem");
        system = es.AddComponent<EventSystem>();
        es.AddComponent<TouchInputModule>();
    }
    void TearDown() override { Engine::Reset(); }

    Ref<Canvas> MakeCanvas(const std::string& name, int order = 0, bool raycaster = true) {
        Object o = Object::Create(name);
        auto canvas = o.AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        if (raycaster) o.AddComponent<GraphicRaycaster>();
        return canvas;
    }

public:
    // A rectangle under parent anchored at its centre.
    static Ref<RectTransform> MakeRect(const std::string& name, Transform parent, Vector2 position, Vector2 size) {
        Object o = Object::Create(name, parent);
        auto rect = o.AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    static Ref<UiImage> MakeImage(const std::string& name, Transform parent, Vector2 position, Vector2 size,
                                Color color = Color::White()) {
        auto rect = MakeRect(name, parent, position, size);
        auto image = rect->object().AddComponent<UiImage>();
        image->SetColor(color);
        return image;
    }

protected:
    // Press and lift get a frame each, so the press is handled before the finger is gone.
    static void Tap(Vector2 p) {
        Input::TouchDown(0, p);
        Engine::Frame();
        Input::TouchUp(0, p);
        Engine::Frame();
    }

    // A finger pressed at from, moved in steps to to, then lifted there.
    static void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Input::TouchDown(0, from);
        Engine::Frame();
        // Counting from 1 to steps makes the last move land on the end point. The cast keeps i /
        // steps from being cut to a whole number.
        for (int i = 1; i <= steps; ++i) {
            Input::TouchMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Engine::Frame();
        }
        Input::TouchUp(0, to);
        Engine::Frame();
    }

    // Stale once a test resets the engine itself; such a test has to assign it again before using
    // it.
    Ref<EventSystem> system;
};

}  // namespace engine::uitest

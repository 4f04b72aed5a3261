/*
 * Drives DownUpScaler through direct pointer calls and checks the object's scale as engine time
 * advances. Each test builds a scene from JSON with an image, a button and the scaler, varying
 * whether the button is interactable and whether the authored scale is the rest scale. A press
 * shrinks to 0.95 of the rest scale, and a release or exit returns to it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiImage.h"
#include "toolkit/animated/DownUpScaler.h"

using engine::Engine;
using engine::Vector3;

namespace {

class DownUpScalerTest : public ::testing::Test {
protected:
    // Destroys the harness with its scene after each test, before the fixture itself goes.
    void TearDown() override { harness_.reset(); }

    // Authored at scale (2, 2, 1), so the rest scale is taken from authored values.
    engine::Ref<toolkit::DownUpScaler> MakeButton(bool interactable, bool useOriginal = true) {
        harness_.emplace();
        std::string scene = std::string(R"({"objects": [{"name": "Button", "scale": [2, 2, 1], "components": [
            {"type": "Engine.UI.Image"},
            {"type": "Engine.UI.Button", "fields": {"interactable": )") + (interactable ? "true" : "false") + R"(}},
            {"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.DownUpScaler",
             "fields": {"_useOriginalScale": )" + (useOriginal ? "true" : "false") + R"(}}]}]})";
        EXPECT_TRUE(harness_->LoadSceneFromString(scene, "DownUpScalerScene"));
        harness_->Step();
        return engine::Object::FindFirst<toolkit::DownUpScaler>();
    }
    static Vector3 ScaleOf(const engine::Ref<toolkit::DownUpScaler>& s) { return s->transform().LocalScale(); }

    std::optional<engine::Harness> harness_;
};

// Compares by distance, since the scales come from float arithmetic over several frames.
bool Near(Vector3 a, Vector3 b) { return (a - b).Length() < 1e-4f; }

TEST_F(DownUpScalerTest, AnInteractableButtonShrinksOnPressAndComesBackOnReleaseOrExit) {
    auto scaler = MakeButton(true);
    engine::PointerEvent e;
    scaler->OnPointerDown(e);
    Engine::RunSeconds(0.05f);
    // After 0.05 s the scale is still on its way, strictly between the rest 2 and the target 1.9;
    // this shows the change is gradual, not a jump.
    EXPECT_LT(ScaleOf(scaler).x, 2);
    EXPECT_GT(ScaleOf(scaler).x, 1.9f);
    Engine::RunSeconds(0.1f);
    // 0.95 applies to all three axes: 2 becomes 1.9 and z goes from 1 to 0.95.
    EXPECT_TRUE(Near(ScaleOf(scaler), {1.9f, 1.9f, 0.95f}));

    scaler->OnPointerUp(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {2, 2, 1}));

    scaler->OnPointerDown(e);
    Engine::RunSeconds(0.15f);
    scaler->OnPointerEnter(e);
    EXPECT_TRUE(Near(ScaleOf(scaler), {1.9f, 1.9f, 0.95f})) << "enter does nothing";
    scaler->OnPointerExit(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {2, 2, 1}));
}

TEST_F(DownUpScalerTest, ANonInteractableButtonDoesNotShrinkButStillReturnsToRest) {
    auto scaler = MakeButton(false);
    engine::PointerEvent e;
    scaler->OnPointerDown(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {2, 2, 1}));

    // The refused press left the scale at rest, so it is moved away by hand; otherwise the release
    // would have nothing visible to restore.
    scaler->transform().SetLocalScale({1.5f, 1.5f, 1});
    scaler->OnPointerUp(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {2, 2, 1}));
}

TEST_F(DownUpScalerTest, WithoutTheOriginalScaleTheRestIsOne) {
    auto scaler = MakeButton(true, false);
    // The scene still authors (2, 2, 1), but with _useOriginalScale false the rest is (1, 1, 1),
    // so a press goes to 0.95 on each axis.
    EXPECT_TRUE(Near(scaler->OriginScale(), {1, 1, 1}));
    engine::PointerEvent e;
    scaler->OnPointerDown(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {0.95f, 0.95f, 0.95f}));
    scaler->OnPointerUp(e);
    Engine::RunSeconds(0.15f);
    EXPECT_TRUE(Near(ScaleOf(scaler), {1, 1, 1}));
}

}  // namespace

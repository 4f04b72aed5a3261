#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "frame/scenes/IScenesManager.h"

namespace world {

// Takes the child from a room back to the main menu, from the home button or the back key:
// once, with the cover shown, the leaving sound and up to three goodbyes.
class SceneLoader : public engine::Component {
    ENGINE_REFLECT(SceneLoader);

public:
    static constexpr int kMaxGoodbyes = 3;
    static constexpr float kGoodbyeWait = 2.0f;
    static constexpr float kNoGoodbyeWait = 0.1f;

    engine::Object _blockDuringExit;

    void LoadMainMenu();
    void SendEventButtonCliced();
    bool IsTaped() const { return _isTaped; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> Exit();

    bool _isTaped = false;
    std::shared_ptr<frame::IScenesManager> _scenesManager;
};

}  // namespace world

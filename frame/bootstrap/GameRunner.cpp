/*
 * Looks for an existing GameBootstrapper on creation and instantiates the referenced template only
 * when there is none, so the services aren't built a second time.
 */
#include "frame/bootstrap/GameRunner.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "frame/bootstrap/GameBootstrapper.h"

namespace frame {

ENGINE_REGISTER(GameRunner, "WendaKolp.Structure.GameRunner") { t.Field("_bootstrapper", &GameRunner::_bootstrapper); }

void GameRunner::OnCreate() {
    if (engine::Object::FindFirst<GameBootstrapper>()) return;
    _bootstrapper.Instantiate();
}

}  // namespace frame

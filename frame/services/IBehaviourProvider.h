#pragma once
#include "engine/core/Event.h"
#include "engine/task/Routine.h"
#include "frame/services/IService.h"

namespace frame {

// The kept bootstrap object as a service: step routines that outlive scene loads, and the
// application's pause and resume.
class IBehaviourProvider : public IService {
public:
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
    virtual void StopRoutine(engine::RoutineHandle routine) = 0;
    virtual engine::Event<>& onApplicationPause() = 0;
    virtual engine::Event<>& onApplicationResume() = 0;
};

}  // namespace frame

/*
 * Passes the component lifecycle on to the shared skeleton base: authored state starts at
 * creation, ticking runs while enabled, entries end at destruction.
 */
#include "engine/anim/UiSkeleton.h"

#include "engine/anim/SkeletonFields.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(UiSkeleton, "Engine.UiSkeleton") { SkeletonBase::DescribeFields(t); }

void UiSkeleton::OnCreate() { StartFromAuthored(); }
void UiSkeleton::OnEnable() { StartTicking(); }
void UiSkeleton::OnDisable() { StopTicking(); }
void UiSkeleton::OnDestroy() { EndEntries(); }

}  // namespace engine

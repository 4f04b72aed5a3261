/*
 * Defines the template that registers a skeleton's authored fields with a host's TypeBuilder;
 * SkeletonBase.h only declares it, so code that instantiates it for a host includes this header.
 */
#pragma once
// Internal: the authored fields both skeleton components register.
#include "engine/anim/SkeletonBase.h"
#include "engine/scene/Reflection.h"

namespace engine {

template <class T>
void SkeletonBase::DescribeFields(TypeBuilder<T>& t) {
    t.Field("skeletonData", &SkeletonBase::dataRef_);
    t.Field("skin", &SkeletonBase::initialSkin_);
    t.Field("animation", &SkeletonBase::initialAnimation_);
    t.Field("loop", &SkeletonBase::initialLoop_);
    t.Field("timeScale", &SkeletonBase::initialTimeScale_);
    t.Field("color", &SkeletonBase::color_);
}

}  // namespace engine

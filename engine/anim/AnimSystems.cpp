// The frame and reset hooks of the animation facility, and its asset loaders.
#include <filesystem>
#include <string>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Clip.h"
#include "engine/anim/JsonReader.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonBase.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/TickList.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Assets.h"

namespace engine::anim_detail {
namespace {

// Order within the update phase: clips move transforms before skeletons read bones through
// them; particles last, so they leave from where this frame put their objects.
constexpr int kClipOrder = 40;
constexpr int kSkeletonOrder = 50;
constexpr int kParticleOrder = 60;

// One list for each kind of component, shared by the update hooks and the accessors below.
struct Lists {
    TickList<SkeletonBase> skeletons;
    TickList<ParticleSystem> particles;
    TickList<ClipAnimation> clips;
};

// Returns the one set of lists and adds the hooks on the first call only, as the initializer of a
// function static runs once. Until one of the accessors below is called, nothing here is ticked.
Lists& Install() {
    static Lists lists;
    static bool installed = [] {
        Engine::AddHook(Phase::Update, [] {
            // Read inside the hook so that it is this frame's step; a value captured at
            // installation would stay the same for good.
            float dt = Time::DeltaTime();
            lists.clips.ForEach([dt](ClipAnimation* c) { c->Tick(dt); });
        }, kClipOrder);
        Engine::AddHook(Phase::Update, [] {
            float dt = Time::DeltaTime();
            lists.skeletons.ForEach([dt](SkeletonBase* s) { s->Tick(dt); });
        }, kSkeletonOrder);
        Engine::AddHook(Phase::Update, [] {
            float dt = Time::DeltaTime();
            lists.particles.ForEach([dt](ParticleSystem* p) { p->Tick(dt); });
        }, kParticleOrder);
        // A reset empties the lists but leaves installed true, so a later call to Install does not
        // add the hooks a second time.
        Engine::AddResetHook([] {
            lists.skeletons.Clear();
            lists.particles.Clear();
            lists.clips.Clear();
        });
        return true;
    }();
    (void)installed;
    return lists;
}

// True when the path resolves to a regular file. With the error_code overload a file system error
// counts as no file instead of throwing.
bool FileFor(const std::string& path, const char* folder) {
    std::error_code ec;
    std::string file = AssetFile(path, folder);
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// Registered before main, so Assets::Load<SkeletonData> and Assets::Load<Clip> work anywhere.
const bool kLoadersRegistered = [] {
    Assets::RegisterLoader<SkeletonData>([](const std::string& path) { return SkeletonData::Load(path); },
                                         [](const std::string& path) { return FileFor(path, "skeletons"); });
    Assets::RegisterLoader<Clip>([](const std::string& path) { return Clip::Load(path); },
                                 [](const std::string& path) { return FileFor(path, "clips"); });
    return true;
}();

}  // namespace

// Going through Install means that the first use of a list also puts the hooks in place.
TickList<SkeletonBase>& Skeletons() { return Install().skeletons; }
TickList<ParticleSystem>& Particles() { return Install().particles; }
TickList<ClipAnimation>& Clips() { return Install().clips; }

std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view path) {
    return Assets::Load<SkeletonData>(std::string(path));
}

std::shared_ptr<const Clip> LoadClip(std::string_view path) { return Assets::Load<Clip>(std::string(path)); }

}  // namespace engine::anim_detail

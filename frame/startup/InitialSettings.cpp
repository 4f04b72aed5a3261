/*
 * Brings the app up from its start-up scene: basic settings, the intro, the controllers, then the
 * next scene. OnCreate adds the audio manager before Start copies the shared audioController.
 * Start begins SetAnimation ahead of the controllers and ends with StartGame, the hook for
 * subclasses. The skeleton's completion calls OnEndSkeleton, which opens sceneToLoad with a fade
 * or, when the update check is enabled, by way of LoadNewScene. Several controllers are looked up
 * by object name first, so a later start-up scene does not make them twice.
 */
#include "frame/startup/InitialSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "engine/audio/Sounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Analytics.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Wait.h"
#include "frame/audio/AudioManager.h"
#include "frame/audio/BackgroundMusic.h"
#include "frame/audio/RestoreSoundsVolume.h"
#include "frame/language/StartupLanguage.h"
#include "frame/scenes/SceneTransition.h"
#include "services/analytics/TrackingController.h"
#include "services/moreapps/ShelfData.h"
#include "services/rateus/RateUs.h"
#include "services/update/UpdateAppScope.h"

namespace frame {
namespace {

// Initialized at namespace level just to register the hook; the comma expression supplies the
// constant's value. A reset puts the rotation flags back to their defaults.
const bool kResetRegistered = (engine::Engine::AddResetHook([] { InitialSettings::Rotation() = {}; }), true);

// A signed 32-bit integer with surrounding white space and a leading sign allowed.
bool ParseInt(std::string text, std::int32_t& out) {
    // The unsigned char parameter is needed because std::isspace is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(text.begin(), text.end(), notSpace);
    // base() gives the position after the last non-space character. For " 12 " first is index 1
    // and last is index 3, leaving "12". In blank text first is the end and last the beginning,
    // which the next test refuses.
    auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    if (first >= last) return false;
    std::string trimmed(first, last);
    // std::from_chars accepts a minus but no plus, so one plus is dropped: "+5" gives 5, while
    // "++5" still fails.
    if (trimmed.front() == '+') trimmed.erase(0, 1);
    if (trimmed.empty()) return false;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Success needs the whole text used up: "12h" stops at the h and is refused, as is a number
    // too large for 32 bits.
    return ec == std::errc() && ptr == end;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one part and adding one per separator keeps empty fields: "1..2" gives "1", ""
    // and "2", and empty text gives a single empty part.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

ENGINE_REGISTER(InitialSettings, "WendaKolp.Structure.InitialSettings") {
    t.Field("_multitouchInitialState", &InitialSettings::_multitouchInitialState);
    t.Field("audioFiles", &InitialSettings::audioFiles);
    t.Field("orientation", &InitialSettings::orientation);
    t.Field("skeletonDataAsset", &InitialSettings::skeletonDataAsset);
    t.Field("skeleton", &InitialSettings::skeleton);
    t.Field("animationName", &InitialSettings::animationName);
    t.Field("_introMainAudio", &InitialSettings::_introMainAudio);
    t.Field("sceneToLoad", &InitialSettings::sceneToLoad);
    t.Field("firstNotificationInterval", &InitialSettings::firstNotificationInterval);
    t.Field("repeatNotificationInterval", &InitialSettings::repeatNotificationInterval);
    t.Field("locAppTitleKey", &InitialSettings::locAppTitleKey);
    t.Field("_restoreSoundVolume", &InitialSettings::_restoreSoundVolume);
    t.Field("_forceUpdateEnabled", &InitialSettings::_forceUpdateEnabled);
}

ENGINE_REGISTER(IntroScene, "WendaKolp.Structure.IntroScene") { t.Base<InitialSettings>(); }

// One record for the process: SetAppOrientation writes it and the reset hook clears it.
InitialSettings::AutoRotation& InitialSettings::Rotation() {
    static AutoRotation rotation;
    return rotation;
}

void InitialSettings::OnCreate() {
    DisablingAnalytics();
    object().AddComponent<AudioManager>();
    ExceptionInLanguages();
}

void InitialSettings::Start() {
    engine::Input::SetMultiTouchEnabled(_multitouchInitialState);
    engine::Time::SetTargetFrameRate(60);
    // Must come before SetAnimation, since an override of that routine may play its sound through
    // audioController.
    SetupSoundManager();
    // The routine's first step runs inside Start, so the intro is playing before the controllers
    // are made.
    engine::Routines::Start(this, SetAnimation());
    SetAppOrientation();
    CreateSceneTransition();
    CreateShelfData();
    CreateLocalNotification();
    CreateBackgroundMusic();
    CreateRateUpController();
    // Last, so an override runs with the intro begun and the controllers made.
    StartGame();
}

// The engine gathers no device statistics or performance reports of its own; what it does collect
// is the analytics client's, which stays off from launch until the tracking controller hears that
// the service is ready and switches it on. A later start-up scene leaves a ready client alone.
void InitialSettings::DisablingAnalytics() {
    if (!services::TrackingController::IsInitialize) engine::Analytics::SetCollectionEnabled(false);
}

void InitialSettings::ExceptionInLanguages() { StartupLanguage::ExceptionInLanguages(); }

void InitialSettings::SetupSoundManager() { audioController = AudioManager::audioController; }

void InitialSettings::SetAppOrientation() {
    AutoRotation& r = Rotation();
    // One comparison decides the three flags: Landscape gives true, true, false, and another
    // orientation false, false, true.
    bool landscape = orientation == Orientation::Landscape;
    r.landscapeLeft = landscape;
    r.landscapeRight = landscape;
    r.portraitUpsideDown = !landscape;
}

void InitialSettings::CreateSceneTransition() {
    if (engine::Object::Find(SceneTransition::kObjectName)) return;
    // Made from its template and named by the canvas itself.
    SceneTransition::_instance();
}

void InitialSettings::CreateShelfData() {
    if (engine::Object::Find(kShelfDataName)) return;
    engine::Object::Create(kShelfDataName).AddComponent<services::ShelfData>();
}

// A controller that already exists keeps its title key and timers; this component's values apply
// just when the controller is made here.
void InitialSettings::CreateLocalNotification() {
    if (engine::Object::Find(kNotificationName)) return;
    auto controller = engine::Object::Create(kNotificationName).AddComponent<services::NotificationController>();
    controller->locAppTitleKey = locAppTitleKey;
    // The results are ignored on purpose of use: text that does not parse leaves the controller's
    // own timer values in place.
    ApplyInterval(firstNotificationInterval, controller->firstNotificationTimer, "firstNotificationInterval");
    ApplyInterval(repeatNotificationInterval, controller->repeatNotificationTimer, "repeatNotificationInterval");
}

bool InitialSettings::ApplyInterval(const std::string& text, services::NotificationController::TimerStruct& timer,
                                    const std::string& fieldName) {
    std::vector<std::string> parts = Split(text, '.');
    if (parts.size() != 4) return false;
    // Parsed into a local array first, so a bad fourth part cannot leave the timer half changed.
    std::int32_t values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!ParseInt(parts[i], values[i])) {
            engine::Log::Message("not correct entry " + fieldName);
            return false;
        }
    }
    timer.days = values[0];
    timer.hours = values[1];
    timer.minutus = values[2];
    timer.seconds = values[3];
    return true;
}

void InitialSettings::CreateBackgroundMusic() {
    if (engine::Object::Find(kBackgroundMusicName)) return;
    engine::Object::Create(kBackgroundMusicName).AddComponent<BackgroundMusic>();
}

// Every start makes one; the first instance stays the one in use.
void InitialSettings::CreateRateUpController() {
    engine::Object::Create(kRateUsName).AddComponent<services::RateUs>();
}

// The set-up up to the wait runs in the routine's first step. A subclass may replace the routine,
// as StartGame and this are the points where start-up differs.
engine::Routine InitialSettings::SetAnimation() {
    engine::Object holder = engine::Object::Create("Intro Skeleton");
    skeleton = holder.AddComponent<engine::Skeleton>();
    // An unset reference passes silently, while one that is set but yields no data is logged. The
    // animation is requested in either case.
    if (auto data = skeletonDataAsset.Get()) skeleton->SetData(std::move(data));
    else if (skeletonDataAsset.IsSet()) engine::Log::Error("[InitialSettings] Intro skeleton data missing: " + skeletonDataAsset.path);
    // Hooked before the animation is set, so its earliest sound events find the handler in place.
    skeleton->State().UserEvent().Add(
        [this](engine::TrackEntry entry, const engine::AnimationEvent& e) { OnUserDefinedEvent(entry, e); }, this);
    skeleton->SetAnimation(1, animationName, false);
    PlaySkeleton();
    co_await engine::NextFrame();
}

// Needs skeleton to be filled already, which SetAnimation does before the call.
void InitialSettings::PlaySkeleton() {
    skeleton->State().Completed().Add([this](engine::TrackEntry entry) { OnEndSkeleton(entry); }, this);
    // Both sounds are optional: without a clip named "bg", or without _introMainAudio, the intro
    // plays on without that one.
    if (auto bg = PlayFromList("bg", audioFiles)) engine::Sounds::PlaySound(bg, 1.0f, false);
    if (auto music = _introMainAudio.Get()) engine::Sounds::PlayMusic(music);
}

void InitialSettings::OnUserDefinedEvent(engine::TrackEntry, const engine::AnimationEvent& e) {
    // Events of other names are ignored; for "sound" the event's text names the clip.
    if (e.name == "sound") PlayIntroSkeletonSound(e.text);
}

void InitialSettings::PlayIntroSkeletonSound(const std::string& name) {
    std::string stem = name;
    size_t slash = stem.find_last_of("/\\");
    size_t dot = stem.find_last_of('.');
    // Cuts a file extension so that "hello.wav" finds the clip "hello". In "v1.2/hello" the last
    // dot comes before the slash, belongs to the folder and stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    if (auto clip = PlayFromList(stem, audioFiles)) engine::Sounds::PlayMusic(clip);
}

void InitialSettings::OnEndSkeleton(engine::TrackEntry) {
    // Done before the branch, so the volume is restored whichever way the next scene opens.
    if (_restoreSoundVolume) RestoreSoundsVolume();
    if (_forceUpdateEnabled) {
        // The task is detached, as this handler cannot wait for it; LoadNewScene opens the scene
        // itself, without the fade.
        engine::Forget(LoadNewScene());
        return;
    }
    if (auto canvas = SceneTransition::_instance())
        engine::Routines::Start(this, canvas->LoadSceneAsyncWithTransition(sceneToLoad, kSceneFadeDuration));
}

void InitialSettings::RestoreSoundsVolume() { frame::RestoreSoundsVolume(); }

engine::Task<> InitialSettings::LoadNewScene() {
    // The start-up always leaves for the next scene: a missing or failing check is only logged.
    try {
        auto scope = services::UpdateAppScope::Instance();
        // A missing scope and a scope without a service end alike in a null service, which skips
        // the check.
        std::shared_ptr<services::UpdateAppService> service = scope ? scope->UpdateAppService() : nullptr;
        if (!service) {
            engine::Log::Error("[InitialSettings] No update check; opening " + sceneToLoad);
        } else {
            // Ties the check to this object's lifetime, so it can be cancelled when the object
            // goes.
            engine::CancellationToken token = engine::LifetimeToken(object());
            engine::Task<> check = service->ValidateAppVersionAsync(token);
            co_await check;
        }
    } catch (const engine::OperationCanceled&) {
        // Leaves before LoadScene: a start-up object that is gone must not open a scene over the
        // one now showing.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[InitialSettings] Update check failed: ") + e.what());
    }
    // Reached after a completed, missing or failed check, but not after a cancelled one.
    engine::SceneManager::LoadScene(sceneToLoad);
}

void InitialSettings::EnableMultiTouches(bool enabled) { engine::Input::SetMultiTouchEnabled(enabled); }

void InitialSettings::SetFPS(int fps) { engine::Time::SetTargetFrameRate(fps); }

// Returns the first clip whose name matches exactly, so of two clips with one name the earlier in
// the list wins. References that give no clip are passed over, and null means no match, which
// callers test before playing.
std::shared_ptr<engine::AudioClip> InitialSettings::PlayFromList(
    const std::string& name, const std::vector<engine::AssetRef<engine::AudioClip>>& clips) {
    for (const auto& ref : clips) {
        auto clip = ref.Get();
        if (clip && clip->Name() == name) return clip;
    }
    return nullptr;
}

}  // namespace frame

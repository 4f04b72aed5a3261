/*
 * Registers the test types with the reflection system, so that scene, template and data asset JSON
 * can create them by name, fill their fields and wire calls to their methods. The strings are what
 * the JSON in the tests uses, so renaming one here breaks those texts without a compile error.
 * Also defines the created hook of Looker and the temporary assets folder that tests write their
 * files into.
 */
#include "tests/engine/scene/TestTypes.h"

#include <cstdlib>

#include "engine/scene/Reflection.h"

using namespace engine;

namespace scenetest {

ENGINE_REGISTER(Config, "Test.Config") {
    t.Field("level", &Config::level);
    t.Field("names", &Config::names);
    t.Field("next", &Config::next);
}

ENGINE_REGISTER(OtherConfig, "Test.OtherConfig") { t.Field("weight", &OtherConfig::weight); }

// hits is left unregistered, so JSON cannot set it and only calls to Hit change it. The methods
// listed are the ones a wired event can name.
ENGINE_REGISTER(Probe, "Test.Probe") {
    t.Field("value", &Probe::value);
    t.Field("label", &Probe::label);
    t.Method("Hit", &Probe::Hit);
    t.Method("SetValue", &Probe::SetValue);
    t.Method("SetLabel", &Probe::SetLabel);
    t.Method("Fail", &Probe::Fail);
}

// Takes over Probe's registered members through Base; the class adds no fields of its own.
ENGINE_REGISTER(Square, "Test.Square") { t.Base<Probe>(); }

// Not a component: it is registered so that it can be nested inside Everything as a single value
// and as list elements.
ENGINE_REGISTER(Step, "Test.Step") {
    t.Field("label", &Step::label);
    t.Field("duration", &Step::duration);
    t.Field("target", &Step::target);
}

ENGINE_REGISTER(Everything, "Test.Everything") {
    t.Field("_int", &Everything::_int);
    t.Field("_byte", &Everything::_byte);
    t.Field("_float", &Everything::_float);
    t.Field("_double", &Everything::_double);
    t.Field("_bool", &Everything::_bool);
    t.Field("_string", &Everything::_string);
    t.Field("_shade", &Everything::_shade);
    t.Field("_v2", &Everything::_v2);
    t.Field("_v3", &Everything::_v3);
    t.Field("_color", &Everything::_color);
    t.Field("_rotation", &Everything::_rotation);
    t.Field("_rect", &Everything::_rect);
    t.Field("_curve", &Everything::_curve);
    t.Field("_ints", &Everything::_ints);
    t.Field("_shades", &Everything::_shades);
    t.Field("_step", &Everything::_step);
    t.Field("_steps", &Everything::_steps);
    t.Field("_object", &Everything::_object);
    t.Field("_transform", &Everything::_transform);
    t.Field("_probe", &Everything::_probe);
    t.Field("_shape", &Everything::_shape);
    t.Field("_probes", &Everything::_probes);
    t.Field("_template", &Everything::_template);
    t.Field("_config", &Everything::_config);
    t.Field("_picture", &Everything::_picture);
    t.Field("_configRef", &Everything::_configRef);
    t.Field("_onHit", &Everything::_onHit);
    t.Field("_onCount", &Everything::_onCount);
}

ENGINE_REGISTER(Secretive, "Test.Secretive") { t.Field("_speed", &Secretive::_speed); }

// _speed is private to Secretive, so Heir cannot register it directly and gets it through Base.
ENGINE_REGISTER(Heir, "Test.Heir") {
    t.Base<Secretive>();
    t.Field("_extra", &Heir::_extra);
}

ENGINE_REGISTER(Looker, "Test.Looker") { t.Field("_lookFor", &Looker::_lookFor); }

// Searches from the parent, so it finds siblings. On a miss, found stays false and foundValue
// stays -1.
void Looker::OnCreate() {
    auto other = transform().Parent().Find(_lookFor);
    if (!other) return;
    auto probe = other.object().GetComponent<Probe>();
    found = static_cast<bool>(probe);
    if (probe) foundValue = probe->value;
}

// Both names end in TV, so the short name "TV" is ambiguous and only the full names can be used.
ENGINE_REGISTER(kitchen::TV, "Test.Kitchen.TV") {}
ENGINE_REGISTER(bedroom::TV, "Test.Bedroom.TV") {}

TempAssets::TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scene-test-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    // The old root must be read before SetRoot replaces it, or the destructor could not put it
    // back.
    previousRoot_ = Assets::Root();
    Assets::SetRoot(path_.string());
}

TempAssets::~TempAssets() {
    Assets::SetRoot(previousRoot_);
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller loads it. An existing file is replaced.
    std::ofstream(file) << text;
}

}  // namespace scenetest

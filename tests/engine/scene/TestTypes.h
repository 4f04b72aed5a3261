#pragma once
// Reflected types used across the scene tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/WiredEvent.h"

namespace scenetest {

enum class Shade { Red = 0, Green = 1, Blue = 7 };

// An asset type of the kind other facilities register loaders for.
struct Picture {
    std::string path;
};

class Config : public engine::DataAsset {
    ENGINE_REFLECT(Config);

public:
    int level = 0;
    std::vector<std::string> names;
    std::shared_ptr<Config> next;
};

class OtherConfig : public engine::DataAsset {
    ENGINE_REFLECT(OtherConfig);

public:
    float weight = 0;
};

class IShape {
public:
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};

class Probe : public engine::Component {
    ENGINE_REFLECT(Probe);

public:
    int value = 0;
    int hits = 0;
    std::string label;
    void Hit() { ++hits; }
    void SetValue(int v) { value = v; }
    void SetLabel(const std::string& text) { label = text; }
    void Fail() { throw std::runtime_error("probe failed"); }
};

class Square : public Probe, public IShape {
    ENGINE_REFLECT(Square);

public:
    int Corners() const override { return 4; }
};

struct Step {
    ENGINE_REFLECT(Step);
    std::string label;
    float duration = 0;
    engine::Ref<Probe> target;
};

// Holds one field of every kind.
class Everything : public engine::Component {
    ENGINE_REFLECT(Everything);

public:
    int _int = 0;
    uint8_t _byte = 0;
    float _float = 0;
    double _double = 0;
    bool _bool = false;
    std::string _string;
    Shade _shade = Shade::Red;
    engine::Vector2 _v2;
    engine::Vector3 _v3;
    engine::Color _color;
    engine::Quaternion _rotation;
    engine::Rect _rect;
    engine::Curve _curve;
    std::vector<int> _ints;
    std::vector<Shade> _shades;
    Step _step;
    std::vector<Step> _steps;
    engine::Object _object;
    engine::Transform _transform;
    engine::Ref<Probe> _probe;
    engine::Ref<IShape> _shape;
    std::vector<engine::Ref<Probe>> _probes;
    engine::TemplateRef _template;
    std::shared_ptr<Config> _config;
    engine::AssetRef<Picture> _picture;
    engine::AssetRef<Config> _configRef;
    engine::WiredEvent _onHit;
    engine::WiredEventOf<int> _onCount;
};

// Private fields, reached only through registration.
class Secretive : public engine::Component {
    ENGINE_REFLECT(Secretive);
    float _speed = 1;

public:
    float Speed() const { return _speed; }
};

// Inherits Secretive's registered fields.
class Heir : public Secretive {
    ENGINE_REFLECT(Heir);
    int _extra = 0;

public:
    int Extra() const { return _extra; }
};

// Records what it finds when its created hook runs.
class Looker : public engine::Component {
    ENGINE_REFLECT(Looker);

public:
    std::string _lookFor;
    bool found = false;
    int foundValue = -1;
    void OnCreate() override;
};

}  // namespace scenetest

// Two types with one short name, as the game has.
namespace scenetest::kitchen {
class TV : public engine::Component {
    ENGINE_REFLECT(TV);
};
}  // namespace scenetest::kitchen
namespace scenetest::bedroom {
class TV : public engine::Component {
    ENGINE_REFLECT(TV);
};
}  // namespace scenetest::bedroom

namespace scenetest {

// A fresh assets folder for one test, made the assets root while it lives.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previousRoot_;
};

}  // namespace scenetest

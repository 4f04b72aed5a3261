#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Item;
}

namespace kitchen {

class Oven;

// A cake layer: bottom (0), middle (1) or top (2) of one collection. It takes only another
// layer on top of itself and asks its oven to check the cake when one is stacked.
class Cake : public engine::Component {
    ENGINE_REFLECT(Cake);

public:
    engine::Ref<objects::Item> HeadItem() const { return _headItem; }
    int ID() const { return _id; }
    const std::string& TypeCollection() const { return _type; }
    const std::string& Name() const { return _name; }
    void SetUp(engine::Ref<Oven> oven, std::string name);
    void SetObjectInCell(engine::Ref<objects::Item> item);
    void ClerHeadItem();

    void Start() override;
    void OnDestroy() override;

    // Editor values.
    int _id = 0;
    std::string _type;

private:
    engine::Ref<objects::Item> _thisItem;
    engine::Ref<objects::Item> _headItem;
    engine::EventToken _headToken{};
    std::string _name;
    engine::Ref<Oven> _oven;
};

}  // namespace kitchen

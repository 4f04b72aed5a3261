#pragma once
#include <functional>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "objects/TypeObjectStatus.h"

namespace objects {

// The motion state of one item and the body and collider settings that go with it.
class ItemStatus {
public:
    ItemStatus(engine::Ref<engine::Body> body, engine::Ref<engine::Collider> collider);

    void Switch(TypeObjectStatus typeObjectStatus);
    // The item below on a stack turned dynamic or not; the stored status stays.
    void ChangeDinamic(bool value);
    TypeObjectStatus GetTypeObjectStatus() const { return _typeObjectStatus; }
    const std::function<void(bool)>& OnChangeDinamic() const { return _onChangeDinamic; }
    void SetOnChangeDinamic(std::function<void(bool)> callback) { _onChangeDinamic = std::move(callback); }

private:
    engine::Ref<engine::Body> _body;
    engine::Ref<engine::Collider> _collider;
    TypeObjectStatus _typeObjectStatus = TypeObjectStatus::Static;
    std::function<void(bool)> _onChangeDinamic;
};

}  // namespace objects

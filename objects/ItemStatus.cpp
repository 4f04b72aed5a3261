/*
 * Turns an item's status into body and collider settings and reports through one callback whether
 * it moves. Switch stores the status; ChangeDinamic only passes on a change from below.
 */
#include "objects/ItemStatus.h"

#include <string>

#include "engine/core/Log.h"

namespace objects {

namespace {
const char* Name(TypeObjectStatus status) {
    switch (status) {
        case TypeObjectStatus::Static: return "Static";
        case TypeObjectStatus::Drag: return "Drag";
        case TypeObjectStatus::Dinamic: return "Dinamic";
    }
    return "Static";
}
}  // namespace

ItemStatus::ItemStatus(engine::Ref<engine::Body> body, engine::Ref<engine::Collider> collider)
    : _body(body), _collider(collider) {}

void ItemStatus::Switch(TypeObjectStatus typeObjectStatus) {
    engine::Log::Message(std::string("switch ") + Name(typeObjectStatus));
    // The body is held static while the trigger flag changes. Example: Drag gives static, trigger
    // on, kinematic, then a callback with false.
    if (_body) _body->SetType(engine::BodyType::Static);
    _typeObjectStatus = typeObjectStatus;
    bool dynamic = typeObjectStatus == TypeObjectStatus::Dinamic;
    if (_collider) _collider->SetTrigger(!dynamic);
    if (_body)
        _body->SetType(dynamic ? engine::BodyType::Dynamic
                               : typeObjectStatus == TypeObjectStatus::Drag ? engine::BodyType::Kinematic
                                                                             : engine::BodyType::Static);
    if (_onChangeDinamic) _onChangeDinamic(dynamic);
}

// Makes the body kinematic, not dynamic, and leaves the collider as it is; the callback still gets
// the value, so the change can travel on.
void ItemStatus::ChangeDinamic(bool value) {
    if (_body) _body->SetType(value ? engine::BodyType::Kinematic : engine::BodyType::Static);
    if (_onChangeDinamic) _onChangeDinamic(value);
}

}  // namespace objects

/*
 * An interface for objects that take pointer presses and have a layer.
 */
#pragma once

namespace world {

class IPointerDownProcessor {
public:
    virtual ~IPointerDownProcessor() = default;
    virtual int Layer() const = 0;
    virtual void OnPointerDown(int fingerId, bool forced) = 0;
};

}  // namespace world

#pragma once
// What the event system tells UI components about the pointer, and the interfaces a component
// implements to hear it. The event goes to the first object, from the one under the pointer up
// through its parents, that has a component listening for it.
#include "engine/math/Types.h"

namespace rb {

class GameObject;

struct PointerEventData {
    int pointerId = -1;               // the touch's finger id, or -1 for a hovering mouse
    Vector2 position{0.0f};           // screen pixels
    Vector2 delta{0.0f};              // since the last frame
    Vector2 pressPosition{0.0f};      // where the press began
    GameObject* pointerEnter = nullptr;  // the object under the pointer (valid during the call)
    GameObject* pointerPress = nullptr;  // the object the press went to
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// A press and release on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace rb

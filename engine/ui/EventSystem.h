#pragma once
// Pointer events for the UI. Each frame, right after input, it casts the pointer (touch 0, or the
// mouse) against every visible element that catches touches, topmost first, and sends enter,
// exit, down, up and click to the components under it. A lifted finger leaves what it was over;
// a mouse keeps hovering.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvents.h"

namespace rb {

class Graphic;
class GameObject;

struct UiHit {
    Ref<Graphic> graphic;
    GameObject* gameObject = nullptr;  // the graphic's object, valid until the end of the frame
    Vector2 screenPosition{0.0f};
};

class EventSystem final : public SceneSystem {
public:
    static constexpr int kPriority = InputSystem::kPriority + 100;

    explicit EventSystem(Scene& scene);

    int Priority() const override { return kPriority; }
    void OnInput() override;

    // The current scene's, or null when it has no UI.
    static EventSystem* Current();

    // Switched off, it sends nothing (the hit queries still answer).
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // Every element that catches touches under the point, topmost first.
    void RaycastAll(Vector2 screenPosition, std::vector<UiHit>& out);
    // This frame's hits under the pointer, as cast at the input phase.
    const std::vector<UiHit>& hits() const { return _hits; }
    // Casts the pointer afresh (touch 0, else the mouse) and tells whether anything caught it;
    // lastCast() keeps that list until the next call.
    bool IsPointerOverUI();
    const std::vector<UiHit>& lastCast() const { return _cast; }

    GameObject* pointerEnter() const { return _enter.Get(); }
    GameObject* pointerPress() const { return _press.Get(); }

private:
    void ProcessPointer();
    void Release(GameObject* over, PointerEventData& data, bool mayClick);
    void UpdateHover(GameObject* target, const PointerEventData& data);
    Vector2 PointerPosition() const;

    InputSystem& _input;
    bool _enabled = true;
    std::vector<UiHit> _hits;
    std::vector<UiHit> _cast;
    std::vector<Ref<GameObject>> _hovered;  // the object under the pointer and its parents, leaf first
    std::vector<Ref<GameObject>> _leaving;
    Ref<GameObject> _enter;
    Ref<GameObject> _press;
    bool _pressing = false;
    Vector2 _pressPosition{0.0f};
    Vector2 _lastPosition{0.0f};
};

}  // namespace rb

#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace rb {

namespace {

template <class I>
bool Listens(const Component& c) {
    return c.isActiveAndEnabled() && dynamic_cast<const I*>(&c) != nullptr;
}

// Calls `method` on every enabled component of `go` that implements I.
template <class I>
void Execute(GameObject* go, void (I::*method)(const PointerEventData&), const PointerEventData& data) {
    if (!go) return;
    // A snapshot: handlers may add or remove components.
    std::array<Ref<Component>, 8> targets;
    size_t n = 0;
    for (const auto& c : go->components())
        if (n < targets.size() && Listens<I>(*c)) targets[n++] = Ref<Component>(c.get());
    for (size_t i = 0; i < n; ++i)
        if (Component* c = targets[i].Get(); c && Listens<I>(*c)) (dynamic_cast<I*>(c)->*method)(data);
}

// The first object from `from` up through its parents with a component that implements I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (Listens<I>(*c)) return &t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : SceneSystem(scene), _input(scene.System<InputSystem>()) {
    _hovered.reserve(16);
    _leaving.reserve(16);
}

EventSystem* EventSystem::Current() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<EventSystem>() : nullptr;
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    if (!enabled) {
        PointerEventData data;
        data.position = _lastPosition;
        Release(nullptr, data, false);
        UpdateHover(nullptr, data);
        _hits.clear();  // not refreshed while off: what it named may be destroyed
    }
    _enabled = enabled;
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<UiHit>& out) {
    out.clear();
    UiSystem* ui = scene().FindSystem<UiSystem>();
    if (!ui) return;
    const std::vector<UiElement>& elements = ui->CollectElements();
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
        Vector2 local;
        if (!Affine2D::FromMatrix(e.rect->transform().localToWorldMatrix()).Inverse(screenPosition, local)) continue;
        if (!e.localRect.Contains(local)) continue;
        out.push_back({Ref<Graphic>(e.graphic), &e.graphic->gameObject(), screenPosition});
    }
}

Vector2 EventSystem::PointerPosition() const {
    const InputState& in = _input.state();
    return in.touchCount > 0 ? in.touches[0].position : in.mousePosition;
}

bool EventSystem::IsPointerOverUI() {
    RaycastAll(PointerPosition(), _cast);
    return !_cast.empty();
}

void EventSystem::OnInput() {
    if (_enabled) ProcessPointer();
}

void EventSystem::ProcessPointer() {
    const InputState& in = _input.state();
    const bool touching = in.touchCount > 0;
    const Touch* touch = touching ? &in.touches[0] : nullptr;
    const bool hasPointer = touching || in.mousePresent;
    const Vector2 position = PointerPosition();
    const bool began = touching && touch->phase == TouchPhase::Began;
    const bool lifted = touching && touch->phase == TouchPhase::Ended;
    // A touch the system took away (focus lost, a call) lets go of its press without a click.
    const bool cancelled = touching && touch->phase == TouchPhase::Cancelled;
    const bool ended = lifted || cancelled;

    PointerEventData data;
    data.pointerId = touching ? touch->fingerId : -1;
    data.position = position;
    data.delta = touching ? touch->deltaPosition : position - _lastPosition;
    data.pressPosition = _pressPosition;
    _lastPosition = position;

    if (hasPointer) RaycastAll(position, _hits);
    else _hits.clear();
    GameObject* over = _hits.empty() ? nullptr : _hits.front().gameObject;
    data.pointerEnter = over;

    // The finger that pressed is gone without an end (the driver changed): let go, no click.
    if (_pressing && !touching) Release(over, data, false);

    if (began) {
        UpdateHover(over, data);
        _pressPosition = data.pressPosition = position;
        GameObject* target = FindHandler<IPointerDownHandler>(over);
        data.pointerPress = target;
        if (target) Execute<IPointerDownHandler>(target, &IPointerDownHandler::OnPointerDown, data);
        else target = FindHandler<IPointerClickHandler>(over);  // a click-only object still takes the press
        _press = target;
        _pressing = true;
    } else if (ended) {
        Release(over, data, lifted);
        UpdateHover(in.mousePresent ? over : nullptr, data);  // a lifted finger is over nothing
    } else {
        UpdateHover(hasPointer ? over : nullptr, data);
    }
}

void EventSystem::Release(GameObject* over, PointerEventData& data, bool mayClick) {
    if (!_pressing) return;
    _pressing = false;
    GameObject* pressed = _press.Get();
    _press.Reset();
    data.pointerPress = pressed;
    if (!pressed) return;
    Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp, data);
    if (mayClick && pressed == FindHandler<IPointerClickHandler>(over))
        Execute<IPointerClickHandler>(pressed, &IPointerClickHandler::OnPointerClick, data);
}

void EventSystem::UpdateHover(GameObject* target, const PointerEventData& data) {
    if (target == _enter.Get() && (target || _hovered.empty())) return;

    // The nearest object both chains share keeps the pointer: it gets neither exit nor enter.
    GameObject* common = nullptr;
    for (Transform* t = target ? &target->transform() : nullptr; t && !common; t = t->parent())
        for (const Ref<GameObject>& h : _hovered)
            if (h.Get() == &t->gameObject()) common = h.Get();

    _leaving.swap(_hovered);
    _hovered.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        _hovered.emplace_back(&t->gameObject());
    _enter = target;

    for (size_t i = 0; i < _leaving.size(); ++i) {
        const Ref<GameObject> h = _leaving[i];
        GameObject* go = h.Get();
        if (!go) continue;
        if (go == common) break;
        Execute<IPointerExitHandler>(go, &IPointerExitHandler::OnPointerExit, data);
    }
    _leaving.clear();
    // By index over copies: an enter handler may destroy what it entered.
    for (size_t i = 0; i < _hovered.size(); ++i) {
        const Ref<GameObject> h = _hovered[i];
        GameObject* go = h.Get();
        if (!go) continue;
        if (go == common) break;
        Execute<IPointerEnterHandler>(go, &IPointerEnterHandler::OnPointerEnter, data);
    }
}

}  // namespace rb

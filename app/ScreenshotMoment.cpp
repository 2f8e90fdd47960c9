#include "app/ScreenshotMoment.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Helper.h"
#include "game/core/Level.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/VictoryWindow.h"
#include "game/enemies/HelicopterAdditionalAnimations.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadMove.h"

namespace rb {

namespace {

// A fade counts as done this near its end: the picture shows the window as it stays.
constexpr float kFadedIn = 0.99f;

// Every group over the object (up to one that ignores its parents) has faded all the way in.
bool FadedIn(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group) continue;
        if (group->alpha() < kFadedIn) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

// Active, laid out to some size (a control hides by shrinking to nothing) and faded in.
bool OnScreen(const Component& control) {
    if (!control.gameObject().activeInHierarchy()) return false;
    if (const RectTransform* rect = control.gameObject().GetComponent<RectTransform>()) {
        const Rect bounds = rect->ScreenBounds();
        if (std::abs(bounds.width()) < 2.0f || std::abs(bounds.height()) < 2.0f) return false;
    }
    return FadedIn(control.transform());
}

// In front of the camera and inside the picture.
bool InView(const Camera& camera, const Vector3& world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const Vector2Int size = camera.pixelSize();
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= static_cast<float>(size.x) &&
           screen.y <= static_cast<float>(size.y);
}

// The window's button is the last of it to settle: it pops in, greyed, until it takes presses.
const MyButton* ButtonOf(const VictoryWindow& window) { return window.ContinueButton(); }
const MyButton* ButtonOf(const LosingWindow& window) { return window.RestartButton(); }

}  // namespace

std::optional<ScreenshotMoment::Kind> ScreenshotMoment::Named(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Kind>(i);
    return std::nullopt;
}

bool ScreenshotMoment::HasCome() {
    switch (_kind) {
        case Kind::Start: return StartScreenUp();
        case Kind::Fight: return CarFighting(false);
        case Kind::Corner: return CornerUnderway();
        case Kind::Helicopter: return CarFighting(true);
        case Kind::Victory: return WindowUp<VictoryWindow>();
        case Kind::Defeat: return WindowUp<LosingWindow>();
    }
    return false;
}

bool ScreenshotMoment::StartScreenUp() const {
    const Level* level = _scene.FindObjectOfType<Level>();
    const GameWindow* window = _scene.FindObjectOfType<GameWindow>();
    const ActionToPlay* play = window ? window->ActionToPlay() : nullptr;
    return level && !level->LevelStarted && play && OnScreen(*play);
}

bool ScreenshotMoment::CarFighting(bool helicopter) {
    const Camera* camera = Helper::Camera();
    _cars.clear();
    _scene.FindObjectsOfType(_cars);
    for (const RoadCar* car : _cars) {
        if (!car->IsAlive() || car->IsMoving || !car->MoveTarget()) continue;
        if (!helicopter) return true;
        if (car->gameObject().GetComponentInChildren<HelicopterAdditionalAnimations>() && camera &&
            InView(*camera, car->transform().position()))
            return true;
    }
    return false;
}

// The road stands and the riders go round from the moment the turn piece reaches the player.
bool ScreenshotMoment::CornerUnderway() const {
    const RoadMove* road = _scene.FindObjectOfType<RoadMove>();
    return road && road->heading() != RoadPartType::Forward;
}

template <class Window>
bool ScreenshotMoment::WindowUp() const {
    const Window* window = _scene.FindObjectOfType<Window>();
    if (!window || !window->IsShown()) return false;
    const CanvasGroup* group = window->canvasGroup();
    const MyButton* button = ButtonOf(*window);
    if (!FadedIn(window->transform()) || (group && !FadedIn(group->transform()))) return false;
    if (!button) return true;
    const Button* press = button->gameObject().GetComponent<Button>();  // tinted pale until it takes presses
    return OnScreen(*button) && button->interactable() && !button->IsAnimating() && (!press || press->IsInteractable());
}

}  // namespace rb

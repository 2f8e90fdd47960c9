#include "app/Autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/KillRecorder.h"
#include "game/core/Helper.h"
#include "game/core/Level.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/Enums.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/PinkAkOffer.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/VictoryWindow.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/player/PlayerAim.h"
#include "game/road/RoadCar.h"

namespace rb {

namespace {

constexpr int kSampleEveryFrames = 60;
// A control is read the frame after it appears: by then the layout has placed it.
constexpr int kLaidOutFrames = 2;
// Keep the finger this far from the screen's borders; nearer, it is lifted and put down again.
constexpr float kBorderMargin = 0.12f;

// On screen: active, of some size (a button hides by shrinking to nothing), and no group above it
// faded out.
bool Shown(const Component& control) {
    if (!control.gameObject().activeInHierarchy()) return false;
    if (const RectTransform* rect = control.gameObject().GetComponent<RectTransform>()) {
        const Rect bounds = rect->ScreenBounds();
        if (std::abs(bounds.width()) < 2.0f || std::abs(bounds.height()) < 2.0f) return false;
    }
    for (const Transform* t = &control.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group) continue;
        if (group->alpha() < 0.5f) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

// On screen and taking taps.
bool Tappable(const Component& control) {
    if (!Shown(control)) return false;
    if (const Button* button = control.gameObject().GetComponent<Button>(); button && !button->IsInteractable())
        return false;
    if (const MyButton* button = control.gameObject().GetComponent<MyButton>(); button && !button->interactable())
        return false;
    for (const Transform* t = &control.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (group && !group->blocksRaycasts()) return false;
        if (group && group->ignoreParentGroups()) break;
    }
    return true;
}

Vector2 CentreOf(const Component& control) {
    const RectTransform* rect = control.gameObject().GetComponent<RectTransform>();
    return rect ? rect->ScreenBounds().center() : Vector2(0.0f);
}

std::string TextOf(const Text* text) { return text ? text->text() : std::string(); }

int Money() { return ResourceHandler::GetResourceCount(Enums::ResourceType::Money); }

// FNV-1a over the bytes of whole numbers: positions are sampled to the millimetre, so two runs
// that agree to float noise hash alike.
void Mix(uint64_t& hash, int64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}
void Mix(uint64_t& hash, const Vector3& v) {
    for (int i = 0; i < 3; ++i) Mix(hash, static_cast<int64_t>(std::llround(static_cast<double>(v[i]) * 1000.0)));
}

}  // namespace

Autoplayer::Autoplayer(Scene& scene, ScriptedInputDriver& input, AutoplayOptions options, std::FILE* out)
    : _scene(scene), _input(input), _options(options), _out(out), _aim(options.skill) {}

double Autoplayer::Now() const { return _scene.time().time; }

bool Autoplayer::BeforeFrame() {
    if (_phase == Phase::Done) return false;
    if (++_frames % kSampleEveryFrames == 0) SampleState();
    if (_tapFrames > 0) {  // the finger of a tap comes up the frame after it went down
        _tapFrames = 0;
        Lift();
        return true;
    }
    switch (_phase) {
        case Phase::WaitForLevel: WaitForLevel(); break;
        case Phase::WaitForPlay: WaitForPlay(); break;
        case Phase::Fight: Fight(); break;
        case Phase::AtTheEnd: AtTheEnd(); break;
        case Phase::Done: break;
    }
    return _phase != Phase::Done;
}

void Autoplayer::Finish(int exitCode, const char* why) {
    if (exitCode != kExitOk) {
        // What is left on the road, for whoever reads why the run failed; the reason comes last, so
        // a runner that keeps the last line of the log keeps it.
        if (const Player* player = Kept(_player)) {
            const Vector3 at = player->transform().position();
            Log().error("autoplay: player hp {} at ({:.1f}, {:.1f}, {:.1f})", player->CurrentHitPoints(), at.x, at.y,
                        at.z);
        }
        if (const Camera* camera = Helper::Camera()) {
            const Vector3 look = camera->transform().forward();
            Log().error("autoplay: camera looks along ({:.2f}, {:.2f}, {:.2f})", look.x, look.y, look.z);
        }
        _cars.clear();
        _scene.FindObjectsOfType(_cars, true);
        for (const RoadCar* car : _cars) {
            const Vector3 at = car->transform().position();
            const IState* state = car->currentState();
            Log().error("autoplay: car {} {} hp {} at ({:.1f}, {:.1f}, {:.1f}) in {}", car->gameObject().name(),
                        car->gameObject().activeInHierarchy() ? "active" : "inactive", car->CurrentHitPoints(), at.x,
                        at.y, at.z, state ? typeid(*state).name() : "no state");
        }
        Log().error("autoplay: {}", why);
    }
    _exitCode = exitCode;
    Lift();
    nlohmann::json totals{{"levels", _levelsPlayed}, {"wins", _wins},    {"losses", _levelsPlayed - _wins},
                          {"money", Money()},        {"seconds", Now()}, {"state_hash", std::to_string(_hash)},
                          {"ok", exitCode == kExitOk}};
    std::fprintf(_out, "%s\n", totals.dump().c_str());
    std::fflush(_out);
    _phase = Phase::Done;
}

void Autoplayer::Touch(Vector2 at) {
    _input.Push(ScriptedFrame::Down(at));
    _finger = at;
    _fingerDown = true;
}

void Autoplayer::Lift() {
    _input.Push(ScriptedFrame::Up());
    _fingerDown = false;
}

bool Autoplayer::TapWhenLaidOut(const Component& control) {
    if (!Tappable(control)) {
        _shownFrames = 0;
        Lift();
        return false;
    }
    if (++_shownFrames < kLaidOutFrames) {
        Lift();
        return false;
    }
    Touch(CentreOf(control));
    _tapFrames = 1;
    _shownFrames = 0;
    return true;
}

// A new level has loaded once a level other than the one just played is in the scene.
void Autoplayer::WaitForLevel() {
    Lift();
    Level* found = nullptr;
    _levels.clear();
    _scene.FindObjectsOfType(_levels);
    for (Level* level : _levels)
        if (level != _lastPlayed.Get()) found = level;
    if (!found) {
        if (Now() - _phaseStart > _options.levelTimeout) Finish(kExitFailed, "no level loaded");
        return;
    }
    if (_levelsPlayed >= _options.levels) {
        // Loaded as a person sees it: the new level's start screen is up, ready for the next tap.
        const GameWindow* window = _scene.FindObjectOfType<GameWindow>();
        const ActionToPlay* play = window ? window->ActionToPlay() : nullptr;
        if (play && play->active() && Shown(*play)) Finish(kExitOk, "");
        else if (Now() - _phaseStart > _options.levelTimeout) Finish(kExitFailed, "the next level never came up");
        return;
    }
    _level = Ref<Level>(*found);
    _player = Ref<Player>();  // the new level's own
    _aim.Reset();
    _phase = Phase::WaitForPlay;
    _phaseStart = _levelStart = Now();
    _shownFrames = 0;
    _caption.clear();
    _offer = false;
    _moneyAtStart = Money();
}

void Autoplayer::WaitForPlay() {
    Level* level = _level.Get();
    if (!level) {
        _phase = Phase::WaitForLevel;
        return;
    }
    if (level->LevelStarted) {
        _phase = Phase::Fight;
        _phaseStart = Now();
        return;
    }
    const GameWindow* window = _scene.FindObjectOfType<GameWindow>();
    const ActionToPlay* play = window ? window->ActionToPlay() : nullptr;
    if (play && play->active() && Shown(*play)) {
        // What the start screen says, read while it is up.
        if (const Text* caption = window->CurrentLevelText(); caption && Shown(*caption)) _caption = caption->text();
        if (const PinkAkOffer* offer = _scene.FindObjectOfType<PinkAkOffer>())
            _offer = Tappable(offer->enableShopButton());
        TapWhenLaidOut(*play);
    } else {
        Lift();
    }
    if (Now() - _phaseStart > _options.levelTimeout) Finish(kExitFailed, "the play control never appeared");
}

// Found once and kept while they live: searching the whole scene each frame of a fight cost the bot
// as much as the game's own frame.
template <class T>
T* Autoplayer::Kept(Ref<T>& kept) {
    if (!kept) kept = Ref<T>(_scene.FindObjectOfType<T>());
    return kept.Get();
}

void Autoplayer::Fight() {
    const VictoryWindow* won = Kept(_victoryWindow);
    const LosingWindow* lost = Kept(_losingWindow);
    if ((won && won->IsShown()) || (lost && lost->IsShown())) {
        Lift();
        _aim.Reset();
        _phase = Phase::AtTheEnd;
        _phaseStart = Now();
        _shownFrames = 0;
        return;
    }
    if (Now() - _levelStart > _options.levelTimeout) {
        Finish(kExitFailed, "the level did not end in time");
        return;
    }
    Camera* camera = Helper::Camera();
    const Player* player = Kept(_player);
    const PlayerAim* aim = player ? player->GetComponent<PlayerAim>() : nullptr;
    AimTarget target;
    // The thumb goes by real time, as a person's does (a hitstop does not slow it).
    const float thumbSeconds = _scene.time().unscaledDeltaTime;
    if (!_options.fight || !camera || !aim || !_aim.FindTarget(_scene, *camera, *aim, thumbSeconds, target)) {
        if (_fingerDown) Lift();
        return;
    }
    const Vector2Int screen = Input::ScreenSize();
    const Vector2 size(static_cast<float>(screen.x), static_cast<float>(screen.y));
    if (!_fingerDown) {
        // Put down where no control catches it, near the middle of the screen.
        static constexpr std::array<Vector2, 5> kSpots{{{0.5f, 0.5f}, {0.6f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.62f},
                                                       {0.5f, 0.38f}}};
        Vector2 spot = kSpots[0] * size;
        if (EventSystem* events = EventSystem::Current())
            for (const Vector2& s : kSpots) {
                _hits.clear();
                events->RaycastAll(s * size, _hits);
                if (_hits.empty()) {
                    spot = s * size;
                    break;
                }
            }
        Touch(spot);
        return;
    }
    Vector2 next = _aim.Steer(*camera, *aim, target, _finger, thumbSeconds);
    const Vector2 margin = size * kBorderMargin;
    if (next.x < margin.x || next.y < margin.y || next.x > size.x - margin.x || next.y > size.y - margin.y) {
        Lift();  // the aim stops at its limits, the finger does not: lift and put it down again
        return;
    }
    Touch(next);
}

void Autoplayer::AtTheEnd() {
    const VictoryWindow* won = _scene.FindObjectOfType<VictoryWindow>();
    const LosingWindow* lost = _scene.FindObjectOfType<LosingWindow>();
    const bool isWin = won && won->IsShown();
    const MyButton* button = isWin ? won->ContinueButton() : (lost && lost->IsShown() ? lost->RestartButton() : nullptr);
    if (!button) {
        Lift();
        if (Now() - _phaseStart > _options.levelTimeout) Finish(kExitFailed, "no continue or restart button");
        return;
    }
    if (isWin) _endCaption = TextOf(won->CompletedLevelText());
    if (!Tappable(*button)) {
        _shownFrames = 0;
        Lift();
        if (Now() - _phaseStart > _options.levelTimeout) Finish(kExitFailed, "the end button never took taps");
        return;
    }
    if (!TapWhenLaidOut(*button)) return;
    PrintLevelLine(isWin ? "won" : "lost");
    _lastPlayed = _level;
    _phase = Phase::WaitForLevel;
    _phaseStart = Now();
}

void Autoplayer::PrintLevelLine(const char* result) {
    ++_levelsPlayed;
    const bool won = std::string(result) == "won";
    _wins += won ? 1 : 0;
    // Read while the finished level is still in the scene (the tap that ends it is only queued):
    // the level's own kill recorder counts the kills that paid, the player's hit points what the
    // soldiers left. Unknown (a level without either) reads null.
    const Level* level = _level.Get();
    const KillRecorder* recorder = level ? level->GetComponentInChildren<KillRecorder>(true) : nullptr;
    const Player* player = _scene.FindObjectOfType<Player>();
    const auto count = [](bool known, int value) { return known ? nlohmann::json(value) : nlohmann::json(); };
    nlohmann::json line{{"level", _levelsPlayed},
                        {"caption", _caption},
                        {"offer", _offer},
                        {"result", result},
                        {"end_caption", won ? _endCaption : std::string()},
                        {"money", Money()},
                        {"earned", Money() - _moneyAtStart},
                        {"seconds", Now() - _levelStart},
                        {"kills", count(recorder, recorder ? recorder->KillCounter() : 0)},
                        {"head_shots", count(recorder, recorder ? recorder->HeadShotCounter() : 0)},
                        {"hp_left", count(player, player ? std::max(player->CurrentHitPoints(), 0) : 0)}};
    std::fprintf(_out, "%s\n", line.dump().c_str());
    std::fflush(_out);
}

// Live objects' places and hit points, and the money: what two runs of one seed must agree on.
void Autoplayer::SampleState() {
    _cars.clear();
    _scene.FindObjectsOfType(_cars);
    for (const RoadCar* car : _cars) {
        Mix(_hash, car->transform().position());
        Mix(_hash, car->CurrentHitPoints());
    }
    _soldiers.clear();
    _scene.FindObjectsOfType(_soldiers);
    for (const Enemy* soldier : _soldiers) {
        Mix(_hash, soldier->transform().position());
        Mix(_hash, soldier->CurrentHitPoints());
    }
    if (const Player* player = _scene.FindObjectOfType<Player>()) Mix(_hash, player->CurrentHitPoints());
    Mix(_hash, Money());
}

}  // namespace rb

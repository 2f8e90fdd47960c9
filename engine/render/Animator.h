#pragma once
// Plays an AnimatorController on its object's child transforms. Play jumps to a state; CrossFade
// blends linearly into it over a fraction of the current state's length. `speed` scales time.
// A disabled animator holds its pose; an object that leaves the active hierarchy starts again from
// the default states when it comes back. Animators advance in the tween phase, before tweens
// (AnimatorSystem), on scaled time unless _unscaledTime is set. Clip events call named methods of
// the object's components (see AnimationEvents.h) after the frame's pose is written.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/AnimatorController.h"

namespace rb {

class Animator final : public Component {
public:
    // Play's default: a state already playing keeps its time; another starts at its beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    void Fields(FieldVisitor& v) override {
        v("_controller", _controller, Required{});
        v("_speed", _speed);
        v("_unscaledTime", _unscaledTime);
    }

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);

    void Play(std::string_view state, int layer = 0, float normalizedTime = kKeepTime) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = 0, float normalizedTime = kKeepTime);
    // Blends to the state over `normalizedDuration` times the current state's length, starting the
    // new state at `normalizedOffset` of its own length. Fading to the state that is already
    // playing (and not leaving), or already being faded to, changes nothing.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedOffset = 0.0f) {
        CrossFade(StringToHash(state), normalizedDuration, layer, normalizedOffset);
    }
    void CrossFade(int stateHash, float normalizedDuration, int layer = 0, float normalizedOffset = 0.0f);

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool unscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    // Every clip of the controller, with its name and length.
    const std::vector<AnimationClip*>& clips() const;
    int layerCount() const { return static_cast<int>(_layers.size()); }

    struct StateInfo {
        int nameHash = 0;
        std::string_view name;
        float normalizedTime = 0.0f;  // whole loops count: 2.5 is half-way through the third
        float length = 0.0f;
        bool loop = false;
        bool valid = false;
        bool IsName(std::string_view n) const { return valid && nameHash == AnimatorHash(n); }
    };
    StateInfo GetCurrentStateInfo(int layer = 0) const;
    // The state being faded to (invalid when there is no fade).
    StateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Weight of the state being faded to, 0 to 1 (0 without a fade).
    float transitionWeight(int layer = 0) const;

    // Moves time on by `seconds` (times speed), writes the pose and fires the events passed. The
    // AnimatorSystem calls it each frame; tests may call it directly.
    void Advance(float seconds);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    struct LayerPlayback {
        int current = -1;
        float time = 0.0f;
        bool fresh = true;  // the next step includes the start time (events at 0 fire)
        int next = -1;
        float nextTime = 0.0f;
        bool nextFresh = true;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };
    struct Channel {
        Ref<Transform> target;
        AnimatedProperty property;
        Vector3 defaultVector;
        Quaternion defaultRotation;
    };
    struct PendingEvent {
        std::string function;
        std::string argument;
    };

    void Bind();
    void EnsureBound();
    void ResetPlayback();
    const AnimatorState* State(int layer, int index) const;
    void Step(LayerPlayback& p, int layer, float seconds);
    void CollectEvents(const AnimatorState& state, float from, float to, bool includeFrom);
    void Sample(const AnimatorState& state, int layer, int stateIndex, float time, int slot);
    void WritePose();
    void DispatchEvents();

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1.0f;
    bool _unscaledTime = false;

    std::vector<LayerPlayback> _layers;
    std::vector<Channel> _channels;
    // Per state (layers flattened), the channel of each of its curves (-1: no such child).
    std::vector<std::vector<int>> _stateChannels;
    std::vector<size_t> _layerStateBase;
    // Sampling scratch, two slots (current, next) per channel.
    std::vector<Vector3> _sampleVector[2];
    std::vector<Quaternion> _sampleRotation[2];
    std::vector<uint8_t> _sampled[2];
    std::vector<Vector3> _poseVector;
    std::vector<Quaternion> _poseRotation;
    std::vector<PendingEvent> _pending;
    size_t _pendingCount = 0;
    std::vector<std::string> _warnedMethods;
    bool _bound = false;
    bool _resetOnEnable = false;
};

// Advances every enabled animator once per frame, in the tween phase before the tweens.
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene) : SceneSystem(scene) {}
    int Priority() const override { return -50; }
    void OnTweens() override;

    void Add(Animator& a) { _animators.push_back(&a); }
    void Remove(Animator& a);

private:
    std::vector<Animator*> _animators;
    bool _iterating = false;
    bool _holes = false;
};

}  // namespace rb

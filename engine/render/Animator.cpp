/*
 * Plays the states of an animator controller on a transform hierarchy. Binding maps the curves of
 * each state to a shared list of channels, one per target transform and property, and records the
 * pose found then as the default. When the system advances an animator, its layers first move
 * their playback times and gather the events they passed; then the blended pose is written, and
 * last the events are dispatched. Play and CrossFade only change the playback records, so the pose
 * follows at the next advance.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationEvents.h"

namespace rb {

namespace {
const ComponentRegistration<Animator> kRegistration{"Animator"};
const std::vector<AnimationClip*> kNoClips;

// A frame may pass an event several times only when it is far longer than the clip; a cap keeps a
// huge time step from flooding the game with calls.
constexpr int kMaxEventRepeatsPerStep = 64;

// Maps an unbounded playback time into the clip. With length 2, time 5 reads at 1 when looping and
// at 2 otherwise. Time -0.5 reads at 1.5 when looping, because fmod keeps the sign and the length
// is added back.
float ClipTime(const AnimationClip& clip, float time) {
    const float length = clip.length();
    if (length <= 0.0f) return 0.0f;
    if (clip.isLooping()) {
        const float t = std::fmod(time, length);
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}
}  // namespace

// --- set-up ------------------------------------------------------------------------------------------

void Animator::Awake() { Bind(); }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    if (_bound) Bind();
}

// Rebuilds channels, curve maps and sample buffers from the controller, and restarts every layer
// at its default state. Callers that want playback to survive must save _layers first, as
// EnsureBound does.
void Animator::Bind() {
    // Set even without a controller, so that a later SetController binds at once.
    _bound = true;
    _channels.clear();
    _stateChannels.clear();
    _layerStateBase.clear();
    _layers.clear();
    if (!_controller) return;
    _controller->Prepare();
    const auto& layers = _controller->layers();
    for (const AnimatorLayer& layer : layers) {
        // The maps of all layers lie in one flat list. Layers with 2 and 3 states get bases 0 and
        // 2, so state 1 of layer 1 uses map 3.
        _layerStateBase.push_back(_stateChannels.size());
        for (const AnimatorState& state : layer.states) {
            std::vector<int> map;
            for (const AnimationCurve& curve : state.clip.curves()) {
                Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
                if (!target) {
                    // The placeholder keeps the map parallel to the clip's curves, which Sample
                    // pairs by index; it skips negative entries.
                    map.push_back(-1);
                    continue;
                }
                int index = -1;
                // Curves in different states or layers that drive the same property of the same
                // transform must share a channel, or they could not be blended with each other.
                for (size_t c = 0; c < _channels.size(); ++c)
                    if (_channels[c].target.Get() == target && _channels[c].property == curve.property)
                        index = static_cast<int>(c);
                if (index < 0) {
                    _channels.push_back({Ref<Transform>(target), curve.property,
                                         curve.property == AnimatedProperty::LocalScale ? target->localScale()
                                                                                        : target->localPosition(),
                                         target->localRotation()});
                    index = static_cast<int>(_channels.size() - 1);
                }
                map.push_back(index);
            }
            _stateChannels.push_back(std::move(map));
        }
    }
    const size_t n = _channels.size();
    // Slot 0 takes the samples of a layer's current state, slot 1 those of the state it is fading
    // to.
    for (int slot = 0; slot < 2; ++slot) {
        _sampleVector[slot].assign(n, Vector3(0.0f));
        _sampleRotation[slot].assign(n, math::Identity());
        _sampled[slot].assign(n, 0);
    }
    _poseVector.assign(n, Vector3(0.0f));
    _poseRotation.assign(n, math::Identity());
    _layers.assign(layers.size(), {});
    ResetPlayback();
}

// States or layers added to the controller after binding have no channels yet: bind again,
// keeping what each layer that was already there is playing (its state indices stay valid).
void Animator::EnsureBound() {
    if (!_bound) {
        Bind();
        return;
    }
    if (!_controller) return;
    size_t states = 0;
    for (const AnimatorLayer& layer : _controller->layers()) states += layer.states.size();
    // Only the totals are compared, so a state whose curves change in place keeps its channel map
    // until the next Bind.
    if (states == _stateChannels.size() && _controller->layers().size() == _layerStateBase.size()) return;
    // A copy, because Bind clears the layers and resets their playback.
    const std::vector<LayerPlayback> playing = _layers;
    Bind();
    for (size_t l = 0; l < playing.size() && l < _layers.size(); ++l) _layers[l] = playing[l];
}

void Animator::ResetPlayback() {
    for (size_t l = 0; l < _layers.size(); ++l) {
        _layers[l] = {};
        // A negative index means the layer has no state; State() then yields null, and Step and
        // WritePose pass over the layer.
        _layers[l].current = _controller ? _controller->DefaultState(static_cast<int>(l)) : -1;
    }
}

void Animator::OnEnable() {
    scene().System<AnimatorSystem>().Add(*this);
    if (_resetOnEnable) {
        ResetPlayback();
        _resetOnEnable = false;
    }
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = scene().FindSystem<AnimatorSystem>()) system->Remove(*this);
    // Switched off alone it holds the pose; an object put away starts afresh when it returns.
    if (!gameObject().activeInHierarchy()) _resetOnEnable = true;
}

// Answers null for any index out of range, including the -1 used for "no state", so callers need
// to test only the pointer.
const AnimatorState* Animator::State(int layer, int index) const {
    if (!_controller || index < 0 || layer < 0 || layer >= static_cast<int>(_controller->layers().size())) return nullptr;
    const auto& states = _controller->layers()[static_cast<size_t>(layer)].states;
    return index < static_cast<int>(states.size()) ? &states[static_cast<size_t>(index)] : nullptr;
}

const std::vector<AnimationClip*>& Animator::clips() const { return _controller ? _controller->clips() : kNoClips; }

// --- control -----------------------------------------------------------------------------------------

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    EnsureBound();
    const int index = _controller ? _controller->FindState(layer, stateHash) : -1;
    if (index < 0 || layer >= static_cast<int>(_layers.size())) {
        Log().warn("{}: animator has no state {} on layer {}", gameObject().name(), stateHash, layer);
        return;
    }
    LayerPlayback& p = _layers[static_cast<size_t>(layer)];
    // Negative infinity means "do not restart what is already playing", so the call can be
    // repeated each frame. Any other value restarts the state: 0.5 on a 2 second clip starts at 1
    // second.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0.0f;
    // While a fade is running the state is not kept: the fade is cut and the state starts again
    // from time zero.
    if (keep && p.current == index && p.next < 0) return;
    p.current = index;
    p.time = (keep ? 0.0f : normalizedTime) * State(layer, index)->clip.length();
    // Makes the next step include events lying exactly on the start time, such as one at 0.
    p.fresh = true;
    p.next = -1;
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    EnsureBound();
    const int index = _controller ? _controller->FindState(layer, stateHash) : -1;
    if (index < 0 || layer >= static_cast<int>(_layers.size())) {
        Log().warn("{}: animator has no state {} on layer {}", gameObject().name(), stateHash, layer);
        return;
    }
    LayerPlayback& p = _layers[static_cast<size_t>(layer)];
    // With no current state there is nothing to fade from, so the target starts directly.
    if (p.current < 0) {
        Play(stateHash, layer, normalizedOffset);
        return;
    }
    // Already playing or fading to this state: repeated calls neither restart it nor prolong the
    // fade.
    if (p.next == index || (p.next < 0 && p.current == index)) return;
    // A layer blends two states at most, so a third one replaces the weaker. Going from A to B, a
    // request for C at weight 0.7 continues as B to C, and at 0.3 as A to C. The time and fresh
    // flag move along with B, so its events are neither repeated nor lost.
    if (p.next >= 0) {
        // Interrupted: carry on from whichever state weighs more now.
        if (transitionWeight(layer) > 0.5f) {
            p.current = p.next;
            p.time = p.nextTime;
            p.fresh = p.nextFresh;
        }
        p.next = -1;
        // The requested state is the one that was kept; with the other dropped it simply plays on.
        if (p.current == index) return;
    }
    // The duration is a fraction of the current state's clip, not the target's: 0.25 on a 2 second
    // clip fades for 0.5 seconds. A current clip of zero length therefore switches at once.
    const float duration = normalizedDuration * State(layer, p.current)->clip.length();
    if (duration <= 0.0f) {
        Play(stateHash, layer, normalizedOffset);
        return;
    }
    p.next = index;
    // The offset, in contrast, is a fraction of the target's own clip.
    p.nextTime = normalizedOffset * State(layer, index)->clip.length();
    p.nextFresh = true;
    p.fadeDuration = duration;
    p.fadeElapsed = 0.0f;
}

// --- queries -----------------------------------------------------------------------------------------

namespace {
Animator::StateInfo InfoOf(const AnimatorState* state, float time) {
    Animator::StateInfo info;
    if (!state) return info;
    info.valid = true;
    info.nameHash = state->hash;
    info.name = state->name;
    info.length = state->clip.length();
    info.loop = state->clip.isLooping();
    // Not wrapped: 3 seconds into a looping 2 second clip gives 1.5, where the whole part counts
    // finished loops. A clip that does not loop goes past 1 once it has ended.
    info.normalizedTime = info.length > 0.0f ? time / info.length : 0.0f;
    return info;
}
}  // namespace

Animator::StateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const LayerPlayback& p = _layers[static_cast<size_t>(layer)];
    return InfoOf(State(layer, p.current), p.time);
}

Animator::StateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const LayerPlayback& p = _layers[static_cast<size_t>(layer)];
    return InfoOf(State(layer, p.next), p.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[static_cast<size_t>(layer)].next >= 0;
}

// The share of the next state in the blend, and 0 outside a fade: 0.1 seconds into a 0.4 second
// fade gives 0.25.
float Animator::transitionWeight(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const LayerPlayback& p = _layers[static_cast<size_t>(layer)];
    return p.fadeDuration > 0.0f ? math::Clamp01(p.fadeElapsed / p.fadeDuration) : 1.0f;
}

// --- the frame ---------------------------------------------------------------------------------------

void Animator::Advance(float seconds) {
    EnsureBound();
    if (!_controller || _layers.empty()) return;
    // Only the count is reset; the entries stay allocated, and CollectEvents overwrites them.
    _pendingCount = 0;
    const float step = seconds * _speed;
    for (size_t l = 0; l < _layers.size(); ++l) Step(_layers[l], static_cast<int>(l), step);
    WritePose();
    // Comes last because handlers may switch states or destroy this animator; by then the walk
    // over the layers and the pose are finished.
    DispatchEvents();
}

void Animator::Step(LayerPlayback& p, int layer, float seconds) {
    const AnimatorState* current = State(layer, p.current);
    if (!current) return;
    const float from = p.time;
    // The time keeps growing and is not wrapped here, since CollectEvents needs the full distance
    // to count loops; ClipTime wraps it for sampling.
    p.time += seconds * current->speed;
    CollectEvents(*current, from, p.time, p.fresh);
    p.fresh = false;
    // During a fade both states advance at their own speed, and both fire their events.
    if (const AnimatorState* next = State(layer, p.next)) {
        const float nextFrom = p.nextTime;
        p.nextTime += seconds * next->speed;
        CollectEvents(*next, nextFrom, p.nextTime, p.nextFresh);
        p.nextFresh = false;
        // The absolute value lets a fade finish even when the animator plays backwards. State
        // speeds do not affect its length.
        p.fadeElapsed += std::abs(seconds);
        if (p.fadeElapsed >= p.fadeDuration) {
            // The target takes over with the time it has reached, so the motion continues without
            // a jump.
            p.current = p.next;
            p.time = p.nextTime;
            p.next = -1;
        }
    }
}

// Events whose time the state passed in (from, to] (or [from, to] on its first step), once per
// loop for looping clips.
void Animator::CollectEvents(const AnimatorState& state, float from, float to, bool includeFrom) {
    // Playing backwards fires no events. A step of zero length still goes on, so that a fresh
    // state can fire an event at its start.
    if (to < from) return;
    const AnimationClip& clip = state.clip;
    const float length = clip.length();
    for (const AnimationEvent& e : clip.events()) {
        int repeats = 0;
        if (clip.isLooping() && length > 0.0f) {
            // Measured in loops, the event occurs at each whole number k between a and b. With
            // length 2, an event at 0.5 and a step from 0 to 5, a = -0.25 and b = 2.25, so k runs
            // from 0 to 2 and the event fires three times, for 0.5, 2.5 and 4.5.
            const float a = (from - e.time) / length, b = (to - e.time) / length;
            const float firstK = includeFrom ? std::ceil(a) : std::floor(a) + 1.0f;
            const float lastK = std::floor(b);
            // Raising the first k to 0 leaves out loops before the clip's start, which a negative
            // start time would otherwise count.
            repeats = static_cast<int>(std::max(0.0f, lastK - std::max(firstK, 0.0f) + 1.0f));
        } else {
            // Without looping an event fires once at most, and one placed beyond the clip's length
            // does not fire.
            repeats = (e.time <= length && (includeFrom ? e.time >= from : e.time > from) && e.time <= to) ? 1 : 0;
        }
        for (int i = 0; i < std::min(repeats, kMaxEventRepeatsPerStep); ++i) {
            // _pendingCount, not the vector's size, says how many entries are live. Assigning into
            // old entries lets their strings reuse memory from earlier frames.
            if (_pendingCount == _pending.size()) _pending.emplace_back();
            PendingEvent& pending = _pending[_pendingCount++];
            pending.function.assign(e.function);
            pending.argument.assign(e.argument);
        }
    }
}

void Animator::Sample(const AnimatorState& state, int layer, int stateIndex, float time, int slot) {
    const float t = ClipTime(state.clip, time);
    const auto& map = _stateChannels[_layerStateBase[static_cast<size_t>(layer)] + static_cast<size_t>(stateIndex)];
    const auto& curves = state.clip.curves();
    // The second bound covers a clip that has gained curves since binding; those have no channel
    // yet.
    for (size_t i = 0; i < curves.size() && i < map.size(); ++i) {
        const int ch = map[i];
        if (ch < 0) continue;
        const size_t c = static_cast<size_t>(ch);
        if (curves[i].property == AnimatedProperty::LocalRotation)
            _sampleRotation[slot][c] = curves[i].EvaluateRotation(t);
        else
            _sampleVector[slot][c] = curves[i].EvaluateVector(t);
        // Tells WritePose which channels this state animates, as the buffers still hold values
        // from earlier samples.
        _sampled[slot][c] = 1;
    }
}

void Animator::WritePose() {
    const size_t n = _channels.size();
    if (n == 0) return;
    // Channels no playing state animates go back to the pose they had when bound.
    for (size_t c = 0; c < n; ++c) {
        _poseVector[c] = _channels[c].defaultVector;
        _poseRotation[c] = _channels[c].defaultRotation;
    }
    for (size_t l = 0; l < _layers.size(); ++l) {
        const LayerPlayback& p = _layers[l];
        const int layer = static_cast<int>(l);
        const AnimatorState* current = State(layer, p.current);
        if (!current) continue;
        // The slots are shared by all layers, so marks from the layer before must be cleared.
        std::fill(_sampled[0].begin(), _sampled[0].end(), uint8_t{0});
        std::fill(_sampled[1].begin(), _sampled[1].end(), uint8_t{0});
        Sample(*current, layer, p.current, p.time, 0);
        const AnimatorState* next = State(layer, p.next);
        if (next) Sample(*next, layer, p.next, p.nextTime, 1);
        const float w = next ? transitionWeight(layer) : 0.0f;
        for (size_t c = 0; c < n; ++c) {
            const bool has0 = _sampled[0][c] != 0, has1 = _sampled[1][c] != 0;
            // A channel this layer does not animate keeps what the layers below gave it; one it
            // does animate is overridden.
            if (!has0 && !has1) continue;
            // What a state does not animate blends from (or to) what the layers below left there.
            const bool base = layer == 0;
            if (_channels[c].property == AnimatedProperty::LocalRotation) {
                const Quaternion under = base ? _channels[c].defaultRotation : _poseRotation[c];
                const Quaternion a = has0 ? _sampleRotation[0][c] : under;
                const Quaternion b = has1 ? _sampleRotation[1][c] : under;
                _poseRotation[c] = next ? math::Slerp(a, b, w) : a;
            } else {
                // If only the next state moves a channel whose underlying x is 0, and moves it to
                // 4, a weight of 0.25 gives 1. The channel thus eases in instead of jumping when
                // the fade starts.
                const Vector3 under = base ? _channels[c].defaultVector : _poseVector[c];
                const Vector3 a = has0 ? _sampleVector[0][c] : under;
                const Vector3 b = has1 ? _sampleVector[1][c] : under;
                // Without a next state slot 1 has no marks, so the check above guarantees that a
                // is a real sample.
                _poseVector[c] = next ? math::Lerp(a, b, w) : a;
            }
        }
    }
    // Transforms are set only after all layers are combined, once per channel, so no intermediate
    // pose reaches them.
    for (size_t c = 0; c < n; ++c) {
        Transform* t = _channels[c].target.Get();
        // The target may have been destroyed since binding.
        if (!t) continue;
        switch (_channels[c].property) {
            case AnimatedProperty::LocalPosition: t->SetLocalPosition(_poseVector[c]); break;
            case AnimatedProperty::LocalRotation: t->SetLocalRotation(_poseRotation[c]); break;
            case AnimatedProperty::LocalScale: t->SetLocalScale(_poseVector[c]); break;
        }
    }
}

void Animator::DispatchEvents() {
    if (_pendingCount == 0) return;
    const Ref<Animator> self(this);
    const size_t count = _pendingCount;
    for (size_t i = 0; i < count; ++i) {
        const PendingEvent& e = _pending[i];
        const int calls = AnimationEventMethods::Dispatch(gameObject(), e.function, e.argument);
        // Must directly follow the call, before any member is used again.
        if (!self) return;  // a handler destroyed the object
        // Warns once per method name on this animator, or a looping clip would repeat the message
        // on every pass.
        if (calls == 0 && std::find(_warnedMethods.begin(), _warnedMethods.end(), e.function) == _warnedMethods.end()) {
            _warnedMethods.push_back(e.function);
            Log().warn("{}: animation event '{}' has no receiver on the object", gameObject().name(), e.function);
        }
    }
    _pendingCount = 0;
}

// --- the system --------------------------------------------------------------------------------------

void AnimatorSystem::Remove(Animator& a) {
    for (auto& slot : _animators)
        if (slot == &a) {
            slot = nullptr;
            _holes = true;
        }
    if (!_iterating && _holes) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

void AnimatorSystem::OnTweens() {
    const TimeState& t = scene().time();
    _iterating = true;
    // Index loop: event handlers may enable or disable animators while this runs.
    for (size_t i = 0; i < _animators.size(); ++i) {
        Animator* a = _animators[i];
        if (!a) continue;
        a->Advance(a->unscaledTime() ? t.unscaledDeltaTime : t.deltaTime);
    }
    _iterating = false;
    // Closes the gaps left by removals during the loop, now that no index into the list is in use.
    if (_holes) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

}  // namespace rb

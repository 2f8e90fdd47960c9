/*
 * Builds layers of animation states and finds states by name hash. Adding a layer or state voids
 * the prepared marker, and Prepare then rebuilds the hashes, key order and clip list. That list
 * points into the state vectors, so growing them leaves it stale until the next rebuild.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>

namespace rb {

int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        // The cast stops bytes from 128 up from sign-extending where char is signed, so a name
        // hashes alike on every platform.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
    _layers.push_back({});
    _layers.back().name = std::move(name);
    _preparedStates = static_cast<size_t>(-1);
    return _layers.back();
}

// The returned reference lasts only until the layer's state vector reallocates. A layer index out
// of range throws through at().
AnimatorState& AnimatorController::AddState(int layer, std::string name, AnimationClip clip) {
    auto& states = _layers.at(static_cast<size_t>(layer)).states;
    states.push_back({std::move(name), std::move(clip), 1.0f, 0});
    _preparedStates = static_cast<size_t>(-1);
    Prepare();
    return states.back();
}

int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const AnimatorLayer& l = _layers[static_cast<size_t>(layer)];
    if (l.states.empty()) return -1;
    if (!l.defaultState.empty()) {
        // A default name that matches no state falls through to the first one. FindState compares
        // stored hashes, so Prepare must have run before.
        const int found = FindState(layer, AnimatorHash(l.defaultState));
        if (found >= 0) return found;
    }
    return 0;
}

const std::vector<AnimationClip*>& AnimatorController::clips() {
    Prepare();
    return _clips;
}

void AnimatorController::Prepare() {
    size_t states = 0;
    for (const auto& layer : _layers) states += layer.states.size();
    // Only the total is compared: a marker of 3 with three states present means no work.
    if (states == _preparedStates) return;
    _preparedStates = states;
    _clips.clear();
    for (auto& layer : _layers)
        for (auto& state : layer.states) {
            state.hash = AnimatorHash(state.name);
            AnimationClip& clip = state.clip;
            if (clip.name().empty()) clip.SetName(state.name);
            for (auto& curve : clip.curves())
                std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                 [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            clip.SortEvents();  // content may list them in any order; AddEvent keeps the order after
            _clips.push_back(&clip);
        }
}

}  // namespace rb

#pragma once
// The animation asset an Animator plays: layers of named states, each state one clip (and a speed).
// Content defines it; code may build one too. Layers after the first override what they animate.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/AnimationClip.h"

namespace rb {

// Stable number of a state name, for lookups without string compares.
int AnimatorHash(std::string_view name);

struct AnimatorState {
    std::string name;
    AnimationClip clip;  // named after the state unless it has its own name
    float speed = 1.0f;
    int hash = 0;        // of the name; set by Prepare
    void Fields(FieldVisitor& v) {
        v("_name", name);
        v("_clip", clip);
        v("_speed", speed);
    }
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    void Fields(FieldVisitor& v) {
        v("_name", name);
        v("_states", states);
        v("_defaultState", defaultState);
    }
};

class AnimatorController final : public Asset {
public:
    void Fields(FieldVisitor& v) override { v("_layers", _layers); }

    std::vector<AnimatorLayer>& layers() { return _layers; }
    const std::vector<AnimatorLayer>& layers() const { return _layers; }
    AnimatorLayer& AddLayer(std::string name = "Base Layer");
    AnimatorState& AddState(int layer, std::string name, AnimationClip clip);

    // Index of the state with that name hash in the layer, or -1.
    int FindState(int layer, int hash) const;
    int DefaultState(int layer) const;

    // Every clip, layer by layer in state order (a clip may be shared by name with another).
    const std::vector<AnimationClip*>& clips();

    // Sorts keys and events, names clips and hashes state names; cheap when nothing changed.
    // Animators call it when they bind.
    void Prepare();

private:
    std::vector<AnimatorLayer> _layers;
    std::vector<AnimationClip*> _clips;
    size_t _preparedStates = static_cast<size_t>(-1);
};

}  // namespace rb

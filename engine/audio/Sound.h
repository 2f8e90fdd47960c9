#pragma once
// A sound as content: a settings asset of type "Sound" holding a synthesiser recipe
// (content/assets/<name>.json). Its clip is rendered the first time it is asked for; the game
// asks for all of its sounds at start-up, so nothing is rendered mid-level.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Fields.h"

namespace rb {

class Sound final : public Asset {
public:
    SynthRecipe recipe;

    void Fields(FieldVisitor& v) override { recipe.Fields(v); }

    // The rendered clip, made on the first call (on the main thread; the recipe is not changed
    // after loading).
    const std::shared_ptr<const AudioClip>& Clip() const;
    bool rendered() const { return _clip != nullptr; }

    // The recipe's problems and, when it has none, whether it renders only silence.
    std::vector<SynthProblem> Problems() const;

private:
    mutable std::shared_ptr<const AudioClip> _clip;
};

}  // namespace rb

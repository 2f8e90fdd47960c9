/*
 * Renders a sound's clip from its recipe on first use, keeps it for later calls, and reports
 * recipe problems.
 */
#include "engine/audio/Sound.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<Sound> kRegistration{"Sound"};
}

const std::shared_ptr<const AudioClip>& Sound::Clip() const {
    if (!_clip) _clip = std::make_shared<const AudioClip>(name(), Synthesize(recipe), recipe.Loop);
    return _clip;
}

std::vector<SynthProblem> Sound::Problems() const {
    std::vector<SynthProblem> problems = FindProblems(recipe);
    // Only a recipe without problems is rendered here; the negated test also catches a NaN peak.
    if (problems.empty() && !(Clip()->Peak() > 0.0f))
        problems.push_back({"Layers", "the sound renders only silence"});
    return problems;
}

}  // namespace rb

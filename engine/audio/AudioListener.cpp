/*
 * Adds the component to the scene's audio system on enable and takes it out on disable, where a
 * missing system is simply skipped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {
const ComponentRegistration<AudioListener> kRegistration{"AudioListener"};
}

void AudioListener::OnEnable() { scene().System<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* audio = scene().FindSystem<AudioSystem>()) audio->RemoveListener(*this);
}

}  // namespace rb

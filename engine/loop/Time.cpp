/*
 * Passes the running scene's TimeState on to game code. Current() looks the scene up on every
 * call, so switching scenes changes what the getters read; with no scene they return fixed
 * defaults: a scale of 1, the default fixed step, zero elsewhere.
 */
#include "engine/loop/Time.h"

#include "engine/core/Scene.h"

namespace rb {

namespace {
const TimeState* Current() {
    Scene* s = Scene::Current();
    return s ? &s->time() : nullptr;
}
}  // namespace

float Time::DeltaTime() { return Current() ? Current()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Current() ? Current()->unscaledDeltaTime : 0.0f; }
float Time::FixedDeltaTime() { return Current() ? Current()->fixedDeltaTime : TimeState::kDefaultFixedDeltaTime; }
float Time::GetTime() { return Current() ? static_cast<float>(Current()->time) : 0.0f; }
float Time::UnscaledTime() { return Current() ? static_cast<float>(Current()->unscaledTime) : 0.0f; }
float Time::TimeScale() { return Current() ? Current()->timeScale : 1.0f; }
// Without a scene the request is dropped; negative scales become 0, so scaled time can pause but
// not be asked to run backwards.
void Time::SetTimeScale(float scale) {
    if (Scene* s = Scene::Current()) s->time().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::FrameCount() { return Current() ? Current()->frameCount : 0; }

}  // namespace rb

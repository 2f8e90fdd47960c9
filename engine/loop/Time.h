#pragma once
// Frame time as game code reads it. The frame loop writes a TimeState; `Time::` reads the current
// scene's.
#include <cstdint>

namespace rb {

struct TimeState {
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 0.3333f;

    double time = 0.0;            // scaled seconds since start, at the start of this frame
    double unscaledTime = 0.0;
    double fixedTime = 0.0;       // scaled seconds simulated by fixed steps so far
    float deltaTime = 0.0f;       // min(real frame time, maximum) * timeScale; the step in FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float maximumDeltaTime = kDefaultMaximumDeltaTime;
    float timeScale = 1.0f;
    int frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime = 0.0f;  // the frame's scaled delta, kept while FixedUpdate sees the step
    int targetFrameRate = 60;     // windowed pacing, set by game code too; 0 or less runs unpaced
};

// Static access to the current scene's time, the way game code expects it.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float GetTime();
    static float UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
};

}  // namespace rb

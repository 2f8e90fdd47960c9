#pragma once
// The bot that plays the game as a person does: it looks at the screen (the level's start control,
// the enemies in view, the crosshair, the end-of-level windows) and acts only through touch 0 of
// the scripted input driver: a tap on play, a held drag steering the crosshair onto a target, a
// tap on continue or restart. It calls no game operation and writes no game state. It prints one
// JSON line per level it finished and a totals line carrying a hash of the game state sampled
// every 60 frames, so two runs compare by one number.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AutoplayAim.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace rb {

class Component;
class Enemy;
class Level;
class LosingWindow;
class Player;
class VictoryWindow;
class RoadCar;
class Scene;
class ScriptedInputDriver;

struct AutoplayOptions {
    int levels = 1;              // endings to play; after the last, it waits for the next level to load
    bool fight = true;           // false: taps play, then waits for the soldiers to win
    double levelTimeout = 900.0; // game seconds a level may take before the run fails
    AutoplaySkill skill;
};

class Autoplayer {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;

    Autoplayer(Scene& scene, ScriptedInputDriver& input, AutoplayOptions options, std::FILE* out = stdout);

    // Before each frame: reads the screen and queues this frame's touch. False once it is done.
    bool BeforeFrame();
    int exitCode() const { return _exitCode; }
    // Between the tap on play and the end window: what a benchmark of the fight measures.
    bool fighting() const { return _phase == Phase::Fight; }
    uint64_t stateHash() const { return _hash; }

private:
    enum class Phase { WaitForLevel, WaitForPlay, Fight, AtTheEnd, Done };

    void WaitForLevel();
    void WaitForPlay();
    void Fight();
    void AtTheEnd();
    void Finish(int exitCode, const char* why);

    // One frame of touch 0: down at `at`, or lifted.
    void Touch(Vector2 at);
    void Lift();
    // Taps a control once it has been shown and laid out for a frame; true on the frame it taps.
    bool TapWhenLaidOut(const Component& control);
    void SampleState();
    template <class T>
    T* Kept(Ref<T>& kept);
    void PrintLevelLine(const char* result);
    double Now() const;

    Scene& _scene;
    ScriptedInputDriver& _input;
    AutoplayOptions _options;
    std::FILE* _out;
    AutoplayAim _aim;
    Phase _phase = Phase::WaitForLevel;
    int _exitCode = kExitOk;

    Ref<Level> _level;        // the level being played
    Ref<Player> _player;      // its player
    Ref<VictoryWindow> _victoryWindow;
    Ref<LosingWindow> _losingWindow;
    Ref<Level> _lastPlayed;   // the one just finished: the next must be another
    double _phaseStart = 0.0;
    double _levelStart = 0.0;
    int _shownFrames = 0;     // frames the awaited control has been on screen
    int _tapFrames = 0;       // 1 while a tap's finger is down (lifted next frame)
    bool _fingerDown = false;
    Vector2 _finger{0.0f};

    // What the screen said of the level being played.
    int _levelsPlayed = 0;
    int _wins = 0;
    std::string _caption;
    bool _offer = false;
    std::string _endCaption;
    int _moneyAtStart = 0;

    // Kept between frames: the engine's searches fill them, so reading the screen allocates nothing.
    std::vector<Level*> _levels;
    std::vector<RoadCar*> _cars;
    std::vector<Enemy*> _soldiers;
    std::vector<UiHit> _hits;

    uint64_t _hash = 1469598103934665603ull;
    int _frames = 0;
};

}  // namespace rb

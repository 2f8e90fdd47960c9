#pragma once
// A short phrase of music when a window comes up: the win stinger on the victory window, the lose
// stinger on the losing window. SoundHooks puts one beside each.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/feel/FeelCue.h"

namespace rb {

class CanvasBasedWindow;

class WindowStinger final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void Set(CanvasBasedWindow& window, FeelCue cue);
    FeelCue cue() const { return _cue; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWindow(bool shown);
    void Listen(bool on);

    Ref<CanvasBasedWindow> _window;
    FeelCue _cue = FeelCue::Win;
    bool _listening = false;
};

}  // namespace rb

#pragma once
// The statistics of the level just won, as a text on the victory window: written each time the
// window comes up (its canvas switches on), and once when the panel appears. Nothing is written
// while the window is hidden, so a fight costs it nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class CanvasBasedWindow;
class Text;

class LevelStatsView final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Refresh();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool WindowShown() const;

    Ref<Text> _text;
    Ref<CanvasBasedWindow> _window;
    bool _wasShown = false;
};

}  // namespace rb

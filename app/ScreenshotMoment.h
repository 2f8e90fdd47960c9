#pragma once
// The moments of the game a screenshot waits for, told from the scene the way a person tells them
// from the screen: the start screen up, a car fighting from its place, the road turning, a
// helicopter in view, the victory or the losing window faded in. It only reads the scene: a run
// that waits for a moment plays exactly as one that does not.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace rb {

class RoadCar;
class Scene;

class ScreenshotMoment {
public:
    enum class Kind { Start, Fight, Corner, Helicopter, Victory, Defeat };
    // The names the command line takes, in the order of the kinds.
    static constexpr std::array<std::string_view, 6> kNames{"start",      "fight",   "corner",
                                                            "helicopter", "victory", "defeat"};

    static std::optional<Kind> Named(std::string_view name);

    ScreenshotMoment(Scene& scene, Kind kind) : _scene(scene), _kind(kind) {}

    // Whether the moment is on screen after the frame just run.
    bool HasCome();

private:
    bool StartScreenUp() const;
    // A live enemy car at its fight position (a helicopter only, when `helicopter`), for the
    // helicopter on screen as well.
    bool CarFighting(bool helicopter);
    bool CornerUnderway() const;
    template <class Window>
    bool WindowUp() const;

    Scene& _scene;
    Kind _kind;
    std::vector<RoadCar*> _cars;  // kept between frames: the search fills it without allocating
};

}  // namespace rb

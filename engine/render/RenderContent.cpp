// What content can name of the renderer: primitive meshes ({"mesh": "box"}), animator controllers
// as settings assets ({"type": "AnimatorController", ...} in content/assets), and the methods clip
// events may call on render components.
#include <charconv>
#include <string>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentNames.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace rb {

namespace {

std::shared_ptr<Asset> FindPrimitiveMesh(std::string_view name, const std::filesystem::path&, std::string& error) {
    if (auto mesh = Mesh::Primitive(name)) return mesh;
    std::vector<std::string> names;
    std::vector<std::string_view> candidates;
    for (std::string_view n : Mesh::PrimitiveNames()) {
        names.emplace_back(n);
        candidates.push_back(n);
    }
    error = "there is no primitive mesh '" + std::string(name) + "' (there are " + JoinNames(names) + ")" +
            DidYouMean(name, candidates);
    return nullptr;
}

const AssetResolverRegistration<Mesh> kMeshes{"mesh", &FindPrimitiveMesh};
const AssetRegistration<AnimatorController> kControllers{"AnimatorController"};

// Clip events can start and stop effects (sparks at a footstep) and raise a camera rig (a cut to
// another view at a moment of an animation).
void PlayEffect(Effect& e) { e.Play(); }
void StopEffect(Effect& e) { e.Stop(); }

struct EffectEvents {
    EffectEvents() {
        for (auto* name : {"Play", "Stop"}) {
            const bool play = std::string_view(name) == "Play";
            AnimationEventMethods::Register(name, typeid(Effect), [play](Component& c, std::string_view) {
                auto* effect = dynamic_cast<Effect*>(&c);
                if (effect) play ? PlayEffect(*effect) : StopEffect(*effect);
                return effect != nullptr;
            });
        }
        AnimationEventMethods::Register("SetPriority", typeid(CameraRig), [](Component& c, std::string_view arg) {
            auto* rig = dynamic_cast<CameraRig*>(&c);
            if (!rig) return false;
            int priority = 0;
            const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), priority);
            if (ec != std::errc() || end != arg.data() + arg.size())
                Log().warn("{}: SetPriority needs a whole number, got '{}'", rig->gameObject().name(), arg);
            else
                rig->SetPriority(priority);
            return true;
        });
    }
};
const EffectEvents kEffectEvents;

}  // namespace

}  // namespace rb

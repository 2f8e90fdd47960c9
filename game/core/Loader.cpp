#include "game/core/Loader.h"

#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {
const ComponentRegistration<Loader> kRegistration{"Loader"};
}

// Over the next frames rather than inside this call: the load destroys the boot scene, this
// component with it.
void Loader::Start() { scene().System<SceneManager>().LoadSceneAsync(kGameSceneBuildIndex, LoadSceneMode::Single); }

}  // namespace rb

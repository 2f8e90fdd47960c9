/*
 * Builds one scene file in stages, so that the work can be spread over several frames. Begin or
 * BeginFromText parses the text and lists its entries, BuildSome makes objects from them, Finish
 * settles references and checks, and Activate wakes the roots. Errors gather in one list through
 * all stages, and its being empty is what Finish returns. Until Activate is called the build owns
 * its objects, and the destructor removes them.
 */
#include "engine/content/SceneBuild.h"

#include <fmt/format.h>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/content/Json.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Scene.h"

namespace rb {

// Entries hold pointers into this JSON, so it must stay alive and unchanged until the last one is
// built.
struct SceneBuild::Document {
    content::Json json;
};

SceneBuild::SceneBuild(ContentLibrary& library, std::string sceneName)
    : _library(library), _sceneName(std::move(sceneName)), _file(library.FilePath("scenes/" + _sceneName + ".json")) {}

SceneBuild::~SceneBuild() {
    // Covers a build dropped halfway as well as a finished one that was only validated.
    if (!_activated) Discard();
}

bool SceneBuild::Begin() {
    if (!IsValidContentName(_sceneName)) {
        _begun = true;
        _errors.Add(_file, "", content::Quote(_sceneName) + " is not a usable scene name");
        return false;
    }
    const auto text = content::ReadText(_library.folder() / "scenes" / (_sceneName + ".json"));
    if (!text) {
        _begun = true;
        _errors.Add(_file, "", fmt::format("no scene {} (missing file)", content::Quote(_sceneName)));
        return false;
    }
    return Parse(*text);
}

bool SceneBuild::BeginFromText(std::string_view text) { return Parse(text); }

// False means malformed JSON only. A document of the wrong shape returns true with its errors
// recorded and no entries, so BuildSome is done at once and Finish reports failure.
bool SceneBuild::Parse(std::string_view text) {
    _begun = true;
    auto json = content::ParseJson(text, _file, _errors);
    if (!json) return false;
    _doc = std::make_unique<Document>(Document{std::move(*json)});
    const content::Json& doc = _doc->json;
    _reading = std::make_unique<content::ContentFile>(_library, _file, _errors, true);
    _builder = std::make_unique<content::ObjectBuilder>(*_reading, _library.scene(),
                                                        content::ObjectBuilder::Top::SuspendedRoot);
    if (!doc.is_object()) {
        _errors.Add(_file, "", fmt::format("a scene is an object {{\"objects\": [...]}}, got {}", content::Describe(doc)));
        return true;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            _errors.Add(_file, content::JsonPath("", it.key()),
                        fmt::format("unknown key {} of a scene (it takes \"objects\")", content::Quote(it.key())));
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
        _errors.Add(_file, "/objects", "a scene needs \"objects\": the list of its top-level objects");
        return true;
    }
    if (!objects->is_array()) {
        _errors.Add(_file, "/objects", fmt::format("expected a list of objects, got {}", content::Describe(*objects)));
        return true;
    }
    for (size_t i = 0; i < objects->size(); ++i)
        content::ListEntries(*_reading, (*objects)[i], content::JsonPath("/objects", i), -1, 0, _entries);
    // One slot per entry; a slot left empty marks an entry that could not be built.
    _built.resize(_entries.size());
    return true;
}

bool SceneBuild::BuildSome(int count) {
    if (!_builder) return true;
    // Skipped entries also use up count, since continue still runs the loop's step. An entry's
    // parent is earlier in the list, so its slot is already settled.
    for (; _next < _entries.size() && count > 0; ++_next, --count) {
        const content::ObjectEntry& entry = _entries[_next];
        GameObject* parent = nullptr;
        if (entry.parent >= 0) {
            parent = _built[static_cast<size_t>(entry.parent)].Get();
            if (!parent) continue;  // its parent could not be built: nothing to hang it on
        }
        GameObject* object = _builder->Build(entry, parent);
        if (!object) continue;
        _built[_next].Reset(object);
        if (!parent) _roots.emplace_back(*object);
    }
    return _next >= _entries.size();
}

bool SceneBuild::Finish() {
    if (!_finished) {
        _finished = true;
        // Builds whatever is left. The size of the full list is always a large enough count.
        BuildSome(static_cast<int>(_entries.size()));
        if (_reading) {
            _reading->ResolveReferences();
            _reading->RunChecks();
        }
        _builder.reset();  // the staging holder goes
    }
    return _errors.empty();
}

void SceneBuild::Activate(int sceneHandle) {
    // Set first, so the destructor no longer destroys the objects.
    _activated = true;
    Scene& scene = _library.scene();
    // Handles are set before waking, so Awake already runs on tagged roots.
    for (const Ref<GameObject>& root : _roots)
        if (GameObject* go = root.Get()) go->SetSceneHandle(sceneHandle);
    // Roots in file order, each tree depth-first: Awake/OnEnable only now that everything exists
    // and is active, so that any object can find any other of the scene.
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const Ref<GameObject>& root : _roots)
        if (GameObject* go = root.Get()) roots.push_back(go);
    scene.ResumeActivation(roots);
    _built.clear();
}

void SceneBuild::Discard() {
    _builder.reset();
    Scene& scene = _library.scene();
    for (const Ref<GameObject>& root : _roots)
        if (GameObject* go = root.Get()) scene.DestroyImmediate(*go);
    _roots.clear();
    _built.clear();
}

float SceneBuild::progress() const {
    if (!_begun) return 0.0f;
    if (_finished) return 1.0f;
    // Reading the file and finishing count as one object each.
    const float total = static_cast<float>(_entries.size() + 2);
    // With 10 entries this gives 1/12 after parsing and 11/12 once all are built; only Finish
    // brings it to 1.
    return static_cast<float>(_next + 1) / total;
}

int SceneBuild::objectEntries() const { return static_cast<int>(_entries.size()); }

}  // namespace rb

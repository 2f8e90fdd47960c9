#pragma once
// Builds one scene file into the scene, a few objects at a time if asked: read the file, build
// every object held back from activation, set references, check required ones and the components'
// own content checks, then wake the whole file at once (Awake/OnEnable depth-first, roots in file
// order). Used by the scene manager and by validation; a build that is not activated takes its
// objects away again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/core/Ref.h"

namespace rb {

class ContentLibrary;
class GameObject;

namespace content {
class ContentFile;
class ObjectBuilder;
struct ObjectEntry;
}  // namespace content

class SceneBuild {
public:
    // `sceneName` is the file scenes/<name>.json of the library's folder.
    SceneBuild(ContentLibrary& library, std::string sceneName);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Reads and parses the file (or `text` as if it were the file). False when there is nothing
    // to build: the file is missing or malformed.
    bool Begin();
    bool BeginFromText(std::string_view text);
    // Builds up to `count` more objects (template instances count as one); true when all are built.
    bool BuildSome(int count);
    // Sets references, checks required ones and runs the components' own content checks; true when
    // the scene has no errors at all.
    bool Finish();
    // Tags the roots with `sceneHandle` and wakes them. The objects now belong to the scene.
    void Activate(int sceneHandle);
    // Destroys whatever was built (never woken: no life-cycle calls).
    void Discard();

    // 0 before Begin, 1 once finished: the share of the work done.
    float progress() const;
    int objectEntries() const;
    const std::string& sceneName() const { return _sceneName; }
    const std::string& file() const { return _file; }
    const ContentErrors& errors() const { return _errors; }
    const std::vector<Ref<GameObject>>& roots() const { return _roots; }

private:
    bool Parse(std::string_view text);

    ContentLibrary& _library;
    std::string _sceneName;
    std::string _file;
    ContentErrors _errors;
    struct Document;
    std::unique_ptr<Document> _doc;
    std::unique_ptr<content::ContentFile> _reading;
    std::unique_ptr<content::ObjectBuilder> _builder;
    std::vector<content::ObjectEntry> _entries;
    std::vector<Ref<GameObject>> _built;
    std::vector<Ref<GameObject>> _roots;
    size_t _next = 0;
    bool _begun = false;
    bool _finished = false;
    bool _activated = false;
};

}  // namespace rb

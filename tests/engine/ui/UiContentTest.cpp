/*
 * Checks how UI content in files becomes live objects: names resolve to sprites and fonts through
 * the asset registry, and JSON templates load through the content library. Each test makes a
 * temporary folder, writes its files there and hands the folder to the resolver or library before
 * asking for anything. Successful results are compared field by field or by identity, and failures
 * must come back with a message that names the cause.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

// A content folder of its own, removed afterwards.
class Folder {
public:
    Folder() {
        // mkdtemp writes over the six X in place, so it needs a writable string. On failure it
        // returns null and the root stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "rb-ui-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _root = made;
    }
    ~Folder() {
        // With an error code a failed removal is dropped; the throwing overload would end the
        // program if it threw out of this destructor.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((_root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so its text is written out
        // before the next step reads the file.
        std::ofstream(_root / relative, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _root;
};

// Looks up the resolver registered for the kind and hands it the name and the folder. An unknown
// kind is reported in the same way as a failed lookup, null plus a message, so callers need just
// one check.
std::shared_ptr<Asset> Resolve(const char* kind, std::string_view name, const std::filesystem::path& folder,
                               std::string& error) {
    const auto* resolver = AssetRegistry::Instance().FindResolver(kind);
    if (!resolver) {
        error = std::string("no resolver for ") + kind;
        return nullptr;
    }
    return resolver->resolve(name, folder, error);
}

TEST(UiContent, SpritesResolveToShapesOrPngFiles) {
    Folder folder;
    ImageData picture;
    picture.width = 2;
    picture.height = 1;
    // Four bytes a pixel, red, green, blue, alpha: an opaque red one, then a blue one at alpha
    // 128. Read back as one number the second is 0x0000FF80, since 128 is 0x80.
    picture.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::filesystem::create_directories(folder.root() / "icons");
    std::string error;
    ASSERT_TRUE(WritePng((folder.root() / "icons/dot.png").string(), picture, &error)) << error;

    auto png = std::dynamic_pointer_cast<Sprite>(Resolve("sprite", "icons/dot.png", folder.root(), error));
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->size(), Vector2(2, 1));
    EXPECT_EQ(png->texture()->PixelAt(1, 0), 0x0000FF80u);

    struct Case {
        const char* name;
        bool found;
    };
    // Some shapes take a number after a colon. It has to parse and be in range, so `ring:0.3` is
    // found while `ring:3` and `rounded:x` are not.
    const Case cases[] = {{"circle", true},    {"ring", true},        {"ring:0.3", true},        {"rounded:12", true},
                          {"solid", true},     {"ring:3", false},     {"squircle", false},       {"icons/none.png", false},
                          {"rounded:x", false}};
    for (const Case& c : cases) {
        // Cleared so that a message left by an earlier case can't satisfy the check on this one.
        error.clear();
        auto sprite = Resolve("sprite", c.name, folder.root(), error);
        EXPECT_EQ(sprite != nullptr, c.found) << c.name << ": " << error;
        EXPECT_TRUE(c.found || !error.empty()) << c.name << " says why it is not found";
    }
    // Compares addresses, so two requests for the same name must return one object.
    EXPECT_EQ(Resolve("sprite", "ring:0.3", folder.root(), error), Resolve("sprite", "ring:0.3", folder.root(), error))
        << "shapes are shared";
    EXPECT_EQ(Resolve("font", "default", folder.root(), error), Font::Default());
    EXPECT_EQ(Resolve("font", "fonts/missing.ttf", folder.root(), error), nullptr);
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;

    // Content reads files of its own folder only: nothing elsewhere on the machine, no devices.
    std::filesystem::create_directories(folder.root() / "content");
    // The copy exists one level above the content folder, so the sprite `../outside.png` is
    // refused for where it is and not because it is absent.
    std::filesystem::copy_file(folder.root() / "icons/dot.png", folder.root() / "outside.png");
    for (const char* kind : {"sprite", "font"}) {
        for (const std::string& name : {std::string("../outside.png"), (folder.root() / "icons/dot.png").string(),
                                       std::string("/dev/zero"), std::string("icons/../../outside.png")}) {
            SCOPED_TRACE(std::string(kind) + " " + name);
            error.clear();
            EXPECT_EQ(Resolve(kind, name, folder.root() / "content", error), nullptr);
            EXPECT_FALSE(error.empty());
        }
    }
}

class UiTemplates : public test::UiScene {};

TEST_F(UiTemplates, AUiTemplateLoadsAndItsCopiesKeepEveryField) {
    Folder folder;
    folder.Write("templates/panel.json", R"({
        "name": "Panel",
        "components": [
            {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
            {"type": "CanvasGroup", "_alpha": 0.5, "_interactable": false, "_blocksRaycasts": false}
        ],
        "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5],
                 "_anchoredPosition": [10, 20], "_sizeDelta": [200, 30], "_pivot": [0, 0.5]},
                {"type": "Image", "_color": "#FF000080", "_sprite": {"sprite": "rounded:12"}, "_type": "Filled",
                 "_fillMethod": "Radial360", "_fillOrigin": 2, "_fillAmount": 0.25, "_fillClockwise": false,
                 "_raycastTarget": false}
            ]},
            {"name": "Label", "id": "label", "components": [
                {"type": "RectTransform"},
                {"type": "Text", "_text": "Ready? ✓", "_fontSize": 48, "_alignment": "LowerRight", "_wrap": false,
                 "_outlineWidth": 2, "_outlineColor": "#0000FFFF", "_font": {"font": "default"}}
            ]},
            {"name": "Go", "components": [
                {"type": "RectTransform"},
                {"type": "Image"},
                {"type": "Button", "_interactable": false, "_targetGraphic": {"id": "label", "type": "Text"},
                 "_pressedColor": "#102030FF"}
            ]},
            {"name": "Popup", "components": [
                {"type": "Canvas", "_sortingOrder": 3, "_scaleMode": "ConstantPixelSize", "_scaleFactor": 2}
            ]}
        ]
    })");
    auto& library = world.scene.System<ContentLibrary>();
    library.SetFolder(folder.root());
    ContentErrors errors;
    // The template is loaded into a dormant object and the checks run on an instance of it, so a
    // field must survive both the loading and the copying.
    GameObject* dormant = library.LoadTemplate("panel", errors);
    ASSERT_TRUE(dormant && errors.empty()) << errors.ToString();

    GameObject& copy = world.scene.Instantiate(*dormant, &canvasObject.transform());
    world.Frame();

    const CanvasGroup& group = *copy.GetComponent<CanvasGroup>();
    EXPECT_EQ(group.alpha(), 0.5f);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());

    const GameObject& bar = copy.transform().Find("Bar")->gameObject();
    const RectTransform& barRect = *bar.GetComponent<RectTransform>();
    EXPECT_EQ(barRect.anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(barRect.sizeDelta(), Vector2(200, 30));
    EXPECT_EQ(barRect.pivot(), Vector2(0, 0.5f));
    // The panel's anchors stretch it over the canvas, whose centre is (960, 540); the bar's offset
    // of (10, 20) gives (970, 560).
    EXPECT_EQ(barRect.screenPosition(), Vector2(970, 560)) << "laid out in the stretched panel";
    const Image& image = *bar.GetComponent<Image>();
    EXPECT_EQ(image.color(), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(image.sprite(), RoundedRectSprite(12));
    EXPECT_EQ(image.type(), ImageType::Filled);
    EXPECT_EQ(image.fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(image.fillOrigin(), kRadialOriginTop);
    EXPECT_EQ(image.fillAmount(), 0.25f);
    EXPECT_FALSE(image.fillClockwise());
    EXPECT_FALSE(image.raycastTarget());

    const Text& label = *copy.transform().Find("Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(label.text(), "Ready? ✓");
    EXPECT_EQ(label.fontSize(), 48.0f);
    EXPECT_EQ(label.alignment(), TextAnchor::LowerRight);
    EXPECT_FALSE(label.wrap());
    EXPECT_EQ(label.outlineWidth(), 2.0f);
    EXPECT_EQ(label.outlineColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(label.font(), Font::Default());

    const Button& button = *copy.transform().Find("Go")->gameObject().GetComponent<Button>();
    EXPECT_FALSE(button.interactable());
    // The file names the target by id. Had the copy kept the reference as loaded, this would be
    // the dormant template's label, and the button would tint an object outside its own copy.
    EXPECT_EQ(button.targetGraphic(), &label) << "the copy's button points at the copy's label";

    const Canvas& popup = *copy.transform().Find("Popup")->gameObject().GetComponent<Canvas>();
    EXPECT_EQ(popup.sortingOrder(), 3);
    EXPECT_EQ(popup.scaleMode(), CanvasScaleMode::ConstantPixelSize);
    // The popup hangs below the scene's canvas, so it counts as nested despite having a Canvas of
    // its own.
    EXPECT_FALSE(popup.isRootCanvas());
}

TEST_F(UiTemplates, BadUiContentIsAnErrorNamingTheField) {
    Folder folder;
    folder.Write("templates/bad.json", R"({
        "name": "Bad",
        "components": [
            {"type": "Image", "_fillAmount": 1.5, "_type": "Tiled", "_sprite": {"sprite": "hexagon"}}
        ]
    })");
    auto& library = world.scene.System<ContentLibrary>();
    library.SetFolder(folder.root());
    ContentErrors errors;
    // One component holds three bad values: a fill amount above 1, a type and a sprite that aren't
    // accepted. Each must be reported, so loading can't stop at the first. The returned object is
    // ignored because only the errors matter here.
    library.LoadTemplate("bad", errors);
    EXPECT_TRUE(errors.Contains("_fillAmount")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("_type")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("hexagon")) << errors.ToString();
}

}  // namespace
}  // namespace rb

// What content can name of the UI: sprites ({"sprite": "circle"} for a shape drawn in code, or
// {"sprite": "ui/card.png"} for a PNG under the content folder) and fonts ({"font": "default"} or
// a TrueType file's path).
#include <filesystem>
#include <string>

#include "engine/content/AssetRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace rb {

namespace {

std::filesystem::path InContent(std::string_view name, const std::filesystem::path& folder) {
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : folder / path;
}

std::shared_ptr<Asset> ResolveSprite(std::string_view name, const std::filesystem::path& folder, std::string& error) {
    if (auto shape = BuiltinSprite(name)) return shape;
    if (!name.ends_with(".png")) {
        error = "a sprite is a .png file in the content folder or a shape: solid, circle, ring, ring:<thickness 0..1>, "
                "rounded, rounded:<corner radius>";
        return nullptr;
    }
    auto sprite = LoadSprite(InContent(name, folder).string(), &error);
    if (sprite) sprite->SetName(std::string(name));
    return sprite;
}

std::shared_ptr<Asset> ResolveFont(std::string_view name, const std::filesystem::path& folder, std::string& error) {
    if (name == "default") {
        auto font = Font::Default();
        if (!font) error = "the default font " + Font::DefaultPath() + " cannot be read";
        return font;
    }
    return Font::Load(InContent(name, folder).string(), &error);
}

const AssetResolverRegistration<Sprite> kSprites{"sprite", &ResolveSprite};
const AssetResolverRegistration<Font> kFonts{"font", &ResolveFont};

}  // namespace

}  // namespace rb

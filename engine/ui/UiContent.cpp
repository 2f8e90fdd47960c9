// What content can name of the UI: sprites ({"sprite": "circle"} for a shape drawn in code, or
// {"sprite": "ui/card.png"} for a PNG under the content folder) and fonts ({"font": "default"} or
// a TrueType file under the content folder).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentNames.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace rb {

namespace {

// Content names files of its own folder only: a relative path that cannot climb out of it, to a
// regular file of a sensible size (never a device, a pipe or a file elsewhere on the machine).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::optional<std::filesystem::path> InContent(std::string_view name, const std::filesystem::path& folder,
                                               std::string& error) {
    if (!IsValidContentName(name)) {
        error = "'" + std::string(name) +
                "' is not a file of the content folder: give a relative path of letters, digits, ' ', '_', '-', "
                "'.' and '/', without '..'";
        return std::nullopt;
    }
    const std::filesystem::path path = folder / std::filesystem::path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "there is no file " + path.string();
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = path.string() + " is larger than 64 MiB";
        return std::nullopt;
    }
    return path;
}

std::shared_ptr<Asset> ResolveSprite(std::string_view name, const std::filesystem::path& folder, std::string& error) {
    if (auto shape = BuiltinSprite(name)) return shape;
    if (!name.ends_with(".png")) {
        error = "a sprite is a .png file in the content folder or a shape: solid, circle, ring, ring:<thickness 0..1>, "
                "rounded, rounded:<corner radius>";
        return nullptr;
    }
    const auto path = InContent(name, folder, error);
    if (!path) return nullptr;
    auto sprite = LoadSprite(path->string(), &error);
    if (sprite) sprite->SetName(std::string(name));
    return sprite;
}

std::shared_ptr<Asset> ResolveFont(std::string_view name, const std::filesystem::path& folder, std::string& error) {
    if (name == "default") {
        auto font = Font::Default();
        if (!font) error = "the default font " + Font::DefaultPath() + " cannot be read";
        return font;
    }
    const auto path = InContent(name, folder, error);
    if (!path) return nullptr;
    return Font::Load(path->string(), &error);
}

const AssetResolverRegistration<Sprite> kSprites{"sprite", &ResolveSprite};
const AssetResolverRegistration<Font> kFonts{"font", &ResolveFont};

}  // namespace

}  // namespace rb

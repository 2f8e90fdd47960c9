/*
 * Fills C++ fields from one JSON object, checking values and reporting problems to the ContentFile
 * instead of stopping. The owner calls Visit for its fields; Visit finds the key and Read picks
 * the reader for the field's kind. Lists and records lead back into Read, a record through a
 * nested FieldReader with its own names. References to objects are checked for shape and queued on
 * the file, while asset references are resolved at once. Finish must come after the last Visit,
 * since it treats every key neither visited nor reserved as unknown.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/math/MathUtil.h"

namespace rb::content {

namespace {

constexpr std::string_view kReferenceExample =
    "a reference such as {\"id\": \"player\"}, {\"path\": \"Car/Wheel\"} or {\"template\": \"soldier\"}";

std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Layers::kCount; ++i)
        if (!Layers::NameOf(i).empty()) names.push_back(Layers::NameOf(i));
    return names;
}

// The views point into names, so the vector passed in must outlive the result.
std::vector<std::string_view> Views(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

}  // namespace

// The file and the object are held by reference and the reserved keys as views, so all of them
// must outlive the reader. With a null component, ReadRef queues references without an owner.
FieldReader::FieldReader(ContentFile& file, const Json& object, std::string path, std::string owner, bool partial,
                         std::vector<std::string_view> reserved, Component* component)
    : _file(file),
      _object(object),
      _path(std::move(path)),
      _owner(std::move(owner)),
      _partial(partial),
      _reserved(std::move(reserved)),
      _component(component) {}

void FieldReader::Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) {
    // Recorded even when the key is absent, so that Finish can suggest the field for a misspelt
    // key.
    _names.emplace_back(name);
    auto it = _object.find(name);
    if (it == _object.end()) {
        const bool reference = type.kind == FieldKind::Ref || type.kind == FieldKind::Asset;
        // Required references are checked once references are set; other fields must be written.
        if (!_partial && options.required && !reference) _file.Error(JsonPath(_path, name), "required field is missing");
        return;
    }
    Read(*it, field, type, options, JsonPath(_path, name));
}

void FieldReader::Finish() {
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(_reserved.begin(), _reserved.end(), key) != _reserved.end()) continue;
        if (std::find(_names.begin(), _names.end(), key) != _names.end()) continue;
        std::vector<std::string_view> candidates(_names.begin(), _names.end());
        const std::string hint = DidYouMean(key, candidates);
        _file.Error(JsonPath(_path, key),
                    fmt::format("unknown field {} of {}{}", Quote(key), _owner,
                                hint.empty() && _names.empty() ? " (it has no fields)" : hint));
    }
}

void FieldReader::Expected(const std::string& path, std::string_view what, const Json& got) {
    _file.Error(path, fmt::format("expected {}, got {}", what, Describe(got)));
}

// Writes out only after every check has passed, so a refused value leaves the field unchanged.
// Both bounds are inclusive.
bool FieldReader::ReadNumber(const Json& value, const FieldOptions& options, const std::string& path, float& out) {
    if (!value.is_number()) {
        Expected(path, "a number", value);
        return false;
    }
    const double d = value.get<double>();
    // Checked before the cast to float: 1e39 fits a double but is beyond the largest float, about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        _file.Error(path, fmt::format("{} is too large a number", d));
        return false;
    }
    // Compared as floats: 0.05 in the file is the 0.05f the code wrote as a bound.
    const float f = static_cast<float>(d);
    // As doubles the test would fail at the bound itself: 0.05 is slightly less than 0.05f, which
    // is about 0.0500000007.
    if (f < options.min) {
        _file.Error(path, fmt::format("{} is below the minimum {}", f, options.min));
        return false;
    }
    if (f > options.max) {
        _file.Error(path, fmt::format("{} is above the maximum {}", f, options.max));
        return false;
    }
    out = f;
    return true;
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 is refused. As
// in ReadNumber, out is written only on success.
bool FieldReader::ReadWhole(const Json& value, const FieldOptions& options, const std::string& path, int& out) {
    int64_t v = 0;
    // The unsigned case comes first because is_number_integer() is also true for unsigned values,
    // and one above the int64_t range would turn negative there.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            _file.Error(path, fmt::format("{} is too large for a whole number field", u));
            return false;
        }
        v = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
               std::floor(value.get<double>()) == value.get<double>() && std::fabs(value.get<double>()) < 1e15) {
        // The 1e15 limit keeps this cast within int64_t. The int range is checked below, so 3e9
        // gets this far and is refused there.
        v = static_cast<int64_t>(value.get<double>());
    } else {
        Expected(path, "a whole number", value);
        return false;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        _file.Error(path, fmt::format("{} is too large for a whole number field", v));
        return false;
    }
    // A double holds every int exactly, a float does not: 16777217 would round to 16777216 and
    // slip past a maximum of 16777216.
    if (static_cast<double>(v) < static_cast<double>(options.min)) {
        _file.Error(path, fmt::format("{} is below the minimum {}", v, options.min));
        return false;
    }
    if (static_cast<double>(v) > static_cast<double>(options.max)) {
        _file.Error(path, fmt::format("{} is above the maximum {}", v, options.max));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

template <class V>
void FieldReader::ReadFloats(const Json& value, V& out, int count, const FieldOptions& options,
                             const std::string& path) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        Expected(path, fmt::format("a list of {} numbers", count), value);
        return;
    }
    // Works on a copy so that one bad element leaves the whole vector unchanged. The &= does not
    // short-circuit, so each bad element is reported: ["x", 1, "y"] gives two errors.
    V read = out;
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok &= ReadNumber(value[static_cast<size_t>(i)], options, JsonPath(path, static_cast<size_t>(i)), read[i]);
    if (ok) out = read;
}

template <class V>
void FieldReader::ReadWholes(const Json& value, V& out, int count, const FieldOptions& options,
                             const std::string& path) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        Expected(path, fmt::format("a list of {} whole numbers", count), value);
        return;
    }
    // The same all-or-nothing copy as in ReadFloats.
    V read = out;
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok &= ReadWhole(value[static_cast<size_t>(i)], options, JsonPath(path, static_cast<size_t>(i)), read[i]);
    if (ok) out = read;
}

// The length of the list picks the form. No field options come in, so a field's minimum and
// maximum do not apply to rotations.
void FieldReader::ReadQuaternion(const Json& value, Quaternion& out, const std::string& path) {
    const FieldOptions any;
    if (value.is_array() && value.size() == 3) {
        Vector3 euler{0.0f};
        ReadFloats(value, euler, 3, any, path);
        out = math::Euler(euler);
        return;
    }
    if (value.is_array() && value.size() == 4) {
        Vector4 q{0.0f};
        ReadFloats(value, q, 4, any, path);
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            _file.Error(path, "a rotation given as [x, y, z, w] cannot be all zeros");
            return;
        }
        // The constructor takes w first while the file gives it last. Normalizing lets the file
        // use another scale: [0, 0, 0, 2] becomes the identity rotation.
        out = glm::normalize(Quaternion(q.w, q.x, q.y, q.z));
        return;
    }
    Expected(path, "Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]", value);
}

void FieldReader::ReadColor(const Json& value, Color& out, const std::string& path) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) {
            Expected(path, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", value);
            return;
        }
        // Each pair of hex digits becomes 0 to 1: in "#FF8000" the pairs at 1, 3 and 5 give 1, 128
        // / 255 (about 0.5) and 0, and with no fourth pair alpha is 1. The digits were checked
        // above, so stoi cannot throw.
        auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        Vector4 c = out.ToVector4();
        if (value.size() == 3) {
            Vector3 rgb{c.x, c.y, c.z};
            ReadFloats(value, rgb, 3, FieldOptions{}, path);
            // Three numbers mean an opaque colour, whatever alpha the field had before. Unlike hex
            // digits, list values are not divided by 255.
            c = Vector4(rgb, 1.0f);
        } else {
            ReadFloats(value, c, 4, FieldOptions{}, path);
        }
        out = Color::FromVector4(c);
        return;
    }
    Expected(path, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", value);
}

void FieldReader::ReadLayerMask(const Json& value, LayerMask& out, const std::string& path) {
    if (!value.is_array()) {
        Expected(path, "a list of layer names", value);
        return;
    }
    // Starts from a default mask rather than from out, so the list replaces the layers the field
    // had. A bad entry is reported and skipped, and the remaining ones still count.
    LayerMask mask;
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& name = value[i];
        const std::string at = JsonPath(path, i);
        if (!name.is_string()) {
            Expected(at, "a layer name", name);
            continue;
        }
        const int layer = Layers::NameToLayer(name.get_ref<const std::string&>());
        if (layer < 0) {
            const auto names = LayerNames();
            _file.Error(at, fmt::format("unknown layer {} (layers: {}){}", Quote(name.get_ref<const std::string&>()),
                                        JoinNames(names, 32), DidYouMean(name.get_ref<const std::string&>(), Views(names))));
            continue;
        }
        mask = mask | LayerMask::Of(layer);
    }
    out = mask;
}

// Matches names exactly, including case. A name that differs just in case is refused, but
// DidYouMean ignores case and can suggest the right one. setEnum does the write because the enum's
// C++ type is not known here.
void FieldReader::ReadEnum(const Json& value, void* field, const FieldType& type, const std::string& path) {
    std::vector<std::string> names;
    for (const EnumEntry& e : type.enumEntries) names.emplace_back(e.name);
    if (!value.is_string()) {
        Expected(path, "one of " + JoinNames(names, 32), value);
        return;
    }
    const std::string& name = value.get_ref<const std::string&>();
    for (const EnumEntry& e : type.enumEntries) {
        if (e.name == name) {
            type.setEnum(field, e.value);
            return;
        }
    }
    _file.Error(path, fmt::format("unknown value {} (one of {}){}", Quote(name), JoinNames(names, 32),
                                  DidYouMean(name, Views(names))));
}

// Checks a reference and queues it; the field itself is not written here. The queued entry keeps
// raw pointers to the field, the type and the JSON value, so these must stay in place until the
// file has handled it.
void FieldReader::ReadRef(const Json& value, void* field, const FieldType& type, const std::string& path) {
    PendingRef pending;
    pending.field = field;
    pending.type = &type;
    pending.path = path;
    pending.owner = _component;
    if (_component) pending.ownerLife.Reset(_component);
    pending.lists = _lists;
    // null is queued too, with pending.json left unset, instead of clearing the field at once.
    if (value.is_null()) {
        _file.Defer(std::move(pending));
        return;
    }
    if (!value.is_object()) {
        Expected(path, kReferenceExample, value);
        return;
    }
    const int targets = static_cast<int>(value.contains("id")) + static_cast<int>(value.contains("path")) +
                        static_cast<int>(value.contains("template"));
    // Exactly one target is allowed: {} and {"type": "Door"} count 0, an id together with a path
    // counts 2, and all of these are refused.
    if (targets != 1) {
        Expected(path, kReferenceExample, value);
        return;
    }
    // Goes through all keys before giving up, so one run reports every bad key.
    bool ok = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = JsonPath(path, key);
        if (key == "id" || key == "path" || key == "template") {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                Expected(at, "a name", *it);
                ok = false;
            } else if (key != "template" && !_file.allowsObjectReferences()) {
                _file.Error(at, "a settings asset can point at templates, not at the objects of a scene");
                ok = false;
            }
        } else if (key == "type") {
            if (!it->is_string()) {
                Expected(at, "a component type name", *it);
                ok = false;
            }
        } else {
            _file.Error(at, fmt::format("unknown key {} in a reference (it takes \"id\", \"path\" or \"template\", and "
                                        "\"type\")",
                                        Quote(key)));
            ok = false;
        }
    }
    if (!ok) return;
    pending.json = &value;
    _file.Defer(std::move(pending));
}

// Unlike object references, assets are resolved and stored right away, and null clears the field
// at once.
void FieldReader::ReadAsset(const Json& value, void* field, const FieldType& type, const std::string& path) {
    const std::string wanted = DisplayTypeName(*type.refTarget);
    if (value.is_null()) {
        type.setAsset(field, nullptr);
        return;
    }
    const auto& registry = AssetRegistry::Instance();
    const auto* resolverForType = registry.FindResolver(std::type_index(*type.refTarget));
    const std::string example = resolverForType
                                    ? fmt::format("{{\"{}\": \"name\"}}", resolverForType->kind)
                                    : std::string("{\"asset\": \"name\"}");
    if (!value.is_object() || value.size() != 1 || !value.begin()->is_string()) {
        Expected(path, fmt::format("an asset reference such as {}", example), value);
        return;
    }
    const std::string& kind = value.begin().key();
    const std::string& name = value.begin()->get_ref<const std::string&>();
    // Catches the settings form used for a type that has a resolver of its own and is not a
    // registered settings asset; the message shows the key to use.
    if (kind == AssetRegistry::kSettingsKind && resolverForType && !registry.FindType(std::type_index(*type.refTarget))) {
        _file.Error(path, fmt::format("a {} is given as {}", wanted, example));
        return;
    }
    const ContentLibrary::Site site{_file.name(), path};
    std::shared_ptr<Asset> asset = _file.library().Resolve(kind, name, _file.errors(), site);
    if (!asset) return;
    if (!type.setAsset(field, asset)) {
        const Asset& a = *asset;
        _file.Error(path, fmt::format("wrong kind of asset: {} is a {}, expected a {}", Quote(name),
                                    DisplayTypeName(typeid(a)), wanted));
    }
}

void FieldReader::ReadList(const Json& value, void* field, const FieldType& type, const FieldOptions& options,
                           const std::string& path) {
    if (!value.is_array()) {
        Expected(path, "a list", value);
        return;
    }
    // Must come before the resize: references queued by an earlier read of this list point into
    // elements that are about to go.
    _file.ForgetWithin(field);
    type.resize(field, 0);  // fresh elements, not what a template had
    // Sized once, before any element is read, because queued references keep element addresses
    // that growing the list could move.
    type.resize(field, value.size());
    // While the list is on this stack, references read inside it carry it along and records in it
    // are read in full.
    _lists.push_back(field);
    // The options go on to each element, so a minimum of 0 on a list of ints holds for every
    // number in it.
    for (size_t i = 0; i < value.size(); ++i) Read(value[i], type.at(field, i), *type.element, options, JsonPath(path, i));
    _lists.pop_back();
}

void FieldReader::ReadRecord(const Json& value, void* field, const FieldType& type, const std::string& path) {
    if (!value.is_object()) {
        Expected(path, "an object of fields", value);
        return;
    }
    // Elements of a list are fresh records: they are read in full, with their required fields.
    FieldReader nested(_file, value, path, DisplayTypeName(*type.type), _partial && _lists.empty(), {}, _component);
    nested._lists = _lists;
    type.visitRecord(field, nested);
    nested.Finish();
}

// Casts the untyped pointer by type.kind, so the kind must match the field's real C++ type.
// Nothing is converted between JSON types: a Bool field refuses 0 and 1, and a String field
// refuses a number.
void FieldReader::Read(const Json& value, void* field, const FieldType& type, const FieldOptions& options,
                       const std::string& path) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (value.is_boolean()) *static_cast<bool*>(field) = value.get<bool>();
            else Expected(path, "true or false", value);
            break;
        case FieldKind::Int: ReadWhole(value, options, path, *static_cast<int*>(field)); break;
        case FieldKind::Float: ReadNumber(value, options, path, *static_cast<float*>(field)); break;
        case FieldKind::String:
            if (value.is_string()) *static_cast<std::string*>(field) = value.get<std::string>();
            else Expected(path, "a string", value);
            break;
        case FieldKind::Vector2: ReadFloats(value, *static_cast<Vector2*>(field), 2, options, path); break;
        case FieldKind::Vector3: ReadFloats(value, *static_cast<Vector3*>(field), 3, options, path); break;
        case FieldKind::Vector4: ReadFloats(value, *static_cast<Vector4*>(field), 4, options, path); break;
        case FieldKind::Quaternion: ReadQuaternion(value, *static_cast<Quaternion*>(field), path); break;
        case FieldKind::Color: ReadColor(value, *static_cast<Color*>(field), path); break;
        case FieldKind::Vector2Int: ReadWholes(value, *static_cast<Vector2Int*>(field), 2, options, path); break;
        case FieldKind::Vector3Int: ReadWholes(value, *static_cast<Vector3Int*>(field), 3, options, path); break;
        case FieldKind::LayerMask: ReadLayerMask(value, *static_cast<LayerMask*>(field), path); break;
        case FieldKind::Enum: ReadEnum(value, field, type, path); break;
        case FieldKind::Ref: ReadRef(value, field, type, path); break;
        case FieldKind::Asset: ReadAsset(value, field, type, path); break;
        case FieldKind::List: ReadList(value, field, type, options, path); break;
        case FieldKind::Record: ReadRecord(value, field, type, path); break;
    }
}

}  // namespace rb::content

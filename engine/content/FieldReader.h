#pragma once
// Reads one JSON object into the fields an owner lists (engine-internal): a component's, a
// settings asset's, or a nested record's. Values are checked against the field's kind and range;
// object references are deferred to the end of the file; unknown keys are reported.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/content/Json.h"
#include "engine/core/Fields.h"

namespace rb::content {

class FieldReader final : public FieldVisitor {
public:
    // `owner` names the field list in messages ("Weapon"); `reserved` keys belong to the entry
    // itself ("type", "enabled"). A partial read (an override) leaves unmentioned fields alone; a
    // full one reports required fields that are missing.
    FieldReader(ContentFile& file, const Json& object, std::string path, std::string owner, bool partial,
                std::vector<std::string_view> reserved, Component* component = nullptr);

    void Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) override;
    // Reports the keys that no field took. Call after the owner's Fields().
    void Finish();

    // One value into one field.
    void Read(const Json& value, void* field, const FieldType& type, const FieldOptions& options,
              const std::string& path);

private:
    void Expected(const std::string& path, std::string_view what, const Json& got);
    bool ReadNumber(const Json& value, const FieldOptions& options, const std::string& path, float& out);
    bool ReadWhole(const Json& value, const FieldOptions& options, const std::string& path, int& out);
    template <class V>
    void ReadFloats(const Json& value, V& out, int count, const FieldOptions& options, const std::string& path);
    template <class V>
    void ReadWholes(const Json& value, V& out, int count, const FieldOptions& options, const std::string& path);
    void ReadQuaternion(const Json& value, Quaternion& out, const std::string& path);
    void ReadColor(const Json& value, Color& out, const std::string& path);
    void ReadLayerMask(const Json& value, LayerMask& out, const std::string& path);
    void ReadEnum(const Json& value, void* field, const FieldType& type, const std::string& path);
    void ReadRef(const Json& value, void* field, const FieldType& type, const std::string& path);
    void ReadAsset(const Json& value, void* field, const FieldType& type, const std::string& path);
    void ReadList(const Json& value, void* field, const FieldType& type, const FieldOptions& options,
                  const std::string& path);
    void ReadRecord(const Json& value, void* field, const FieldType& type, const std::string& path);

    ContentFile& _file;
    const Json& _object;
    std::string _path;
    std::string _owner;
    bool _partial;
    std::vector<std::string_view> _reserved;
    Component* _component;
    std::vector<std::string> _names;  // every field the owner listed, for "did you mean"
    std::vector<void*> _lists;        // the list fields around the value being read
};

}  // namespace rb::content

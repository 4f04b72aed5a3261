/*
 * Turns JSON values into engine values and back, and runs whole objects through the field tables
 * of registered types. Each reader checks the JSON kind, records a failure in the parse context
 * and returns nullopt, so callers only pass the failure on. Objects are handled in two phases:
 * ParseFields builds a list of pending assignments without touching an instance, and ApplyFields
 * later carries them out. Writing and copying need no such list and walk all fields of the type
 * directly. Records look up their type by type_info and then use the same field functions.
 */
#include "engine/scene/FieldCodec.h"

#include <cxxabi.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/io/Json.h"
#include "engine/scene/SceneInternal.h"

namespace engine::codec {
namespace {

const char* Kind(const json& value) { return Json::KindName(value); }

// A fixed buffer, so short number lists are read without allocating. Only the first count entries
// come from the JSON; the rest stay zero.
struct Floats {
    float v[4] = {0, 0, 0, 0};
    size_t count = 0;
    float operator[](size_t i) const { return v[i]; }
    size_t size() const { return count; }
};

// The length must lie in min to max, both inclusive, and max must not exceed the four slots of
// Floats. Callers tell optional trailing numbers apart by the returned size.
std::optional<Floats> ReadFloats(const json& value, size_t min, size_t max, const char* shape, ParseContext& context) {
    if (!value.is_array() || value.size() < min || value.size() > max) {
        context.Fail(std::string("expected ") + shape + ", got " +
                     (value.is_array() ? "a list of " + std::to_string(value.size()) : std::string(Kind(value))));
        return std::nullopt;
    }
    Floats out;
    for (const auto& element : value) {
        if (!element.is_number()) {
            context.Fail(std::string("expected ") + shape + " of numbers, got " + Kind(element) + " inside");
            return std::nullopt;
        }
        // The length check above is what keeps this index inside the buffer.
        out.v[out.count++] = element.get<float>();
    }
    return out;
}

std::optional<Color> ReadHexColor(const std::string& text, ParseContext& context) {
    auto bad = [&] {
        context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        return std::nullopt;
    };
    // Seven characters are the # and three pairs of digits; nine add a pair for alpha.
    if (text.size() != 7 && text.size() != 9) return bad();
    if (text[0] != '#') return bad();
    // Digits are checked first because strtoul would stop quietly at a bad character and return
    // what it had. The cast is needed since isxdigit is undefined for negative char values.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return bad();
    // Two digits at the given position become 0 to 1. For "#FF8000", channel(1) is 255/255 = 1,
    // channel(3) is 128/255, about 0.502, and channel(5) is 0; alpha defaults to 1.
    auto channel = [&](size_t at) { return static_cast<float>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    return Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
}

bool NearZeroAngle(float degrees) {
    float a = std::fmod(std::fabs(degrees), 360.0f);
    return a < 1e-3f || 360.0f - a < 1e-3f;
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    if (auto* t = TypeRegistry::Find(std::type_index(type))) return t->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call. The raw name is used in that case.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

std::optional<bool> ReadBool(const json& value, ParseContext& context) {
    if (!value.is_boolean()) {
        context.Fail(std::string("expected a boolean, got ") + Kind(value));
        return std::nullopt;
    }
    return value.get<bool>();
}

std::optional<int64_t> ReadInteger(const json& value, ParseContext& context, int64_t min, int64_t max) {
    // A number stored as floating point fails here even when whole, so 2.0 is not accepted as 2.
    if (!value.is_number_integer()) {
        context.Fail(std::string("expected an integer, got ") + Kind(value));
        return std::nullopt;
    }
    // Large unsigned values must be caught before the signed read below: 18446744073709551615
    // would turn into -1 there and could pass the range check. The cast of max relies on it not
    // being negative.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max)) {
        context.Fail(std::to_string(value.get<uint64_t>()) + " is out of range [" + std::to_string(min) + ", " +
                     std::to_string(max) + "]");
        return std::nullopt;
    }
    auto v = value.get<int64_t>();
    if (v < min || v > max) {
        context.Fail(std::to_string(v) + " is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
        return std::nullopt;
    }
    return v;
}

std::optional<uint64_t> ReadUnsigned(const json& value, ParseContext& context, uint64_t max) {
    if (!value.is_number_integer()) {
        context.Fail(std::string("expected an integer, got ") + Kind(value));
        return std::nullopt;
    }
    // A negative value has to be refused before the unsigned read, which would turn -1 into
    // 18446744073709551615. A signed value that is not negative is still accepted.
    if (!value.is_number_unsigned() && value.get<int64_t>() < 0) {
        context.Fail(std::to_string(value.get<int64_t>()) + " is out of range (no negative values)");
        return std::nullopt;
    }
    auto v = value.get<uint64_t>();
    if (v > max) {
        context.Fail(std::to_string(v) + " is out of range [0, " + std::to_string(max) + "]");
        return std::nullopt;
    }
    return v;
}

std::optional<double> ReadNumber(const json& value, ParseContext& context) {
    if (!value.is_number()) {
        context.Fail(std::string("expected a number, got ") + Kind(value));
        return std::nullopt;
    }
    return value.get<double>();
}

std::optional<std::string> ReadString(const json& value, ParseContext& context) {
    if (!value.is_string()) {
        context.Fail(std::string("expected a string, got ") + Kind(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<std::string> ReadPath(const json& value, ParseContext& context) {
    if (value.is_null()) return std::string();
    if (!value.is_string()) {
        context.Fail(std::string("expected a path (a string) or null, got ") + Kind(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<Vector2> ReadVector2(const json& value, ParseContext& context) {
    auto f = ReadFloats(value, 2, 2, "[x, y]", context);
    if (!f) return std::nullopt;
    return Vector2((*f)[0], (*f)[1]);
}

// Two numbers are enough: [3, 4] gives (3, 4, 0).
std::optional<Vector3> ReadVector3(const json& value, ParseContext& context) {
    auto f = ReadFloats(value, 2, 3, "[x, y, z]", context);
    if (!f) return std::nullopt;
    return Vector3((*f)[0], (*f)[1], f->size() > 2 ? (*f)[2] : 0.0f);
}

std::optional<Color> ReadColor(const json& value, ParseContext& context) {
    if (value.is_string()) return ReadHexColor(value.get<std::string>(), context);
    auto f = ReadFloats(value, 3, 4, "[r, g, b, a] or \"#RRGGBBAA\"", context);
    if (!f) return std::nullopt;
    return Color((*f)[0], (*f)[1], (*f)[2], f->size() > 3 ? (*f)[3] : 1.0f);
}

// A lone number is a turn about z, the short form that WriteQuaternion produces for flat
// rotations.
std::optional<Quaternion> ReadQuaternion(const json& value, ParseContext& context) {
    if (value.is_number()) return Quaternion::Euler(0, 0, value.get<float>());
    auto f = ReadFloats(value, 3, 3, "a z angle or [x, y, z] angles in degrees", context);
    if (!f) return std::nullopt;
    return Quaternion::Euler((*f)[0], (*f)[1], (*f)[2]);
}

std::optional<Rect> ReadRect(const json& value, ParseContext& context) {
    auto f = ReadFloats(value, 4, 4, "[x, y, width, height]", context);
    if (!f) return std::nullopt;
    return Rect{(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
}

// Null gives a default curve. Keys may mix the object form and the list form, and the first bad
// key ends the read, unlike ParseFields, which goes on to gather more errors.
std::optional<Curve> ReadCurve(const json& value, ParseContext& context) {
    if (value.is_null()) return Curve();
    if (!value.is_array()) {
        context.Fail(std::string("expected a list of keys [time, value, inTangent, outTangent], got ") + Kind(value));
        return std::nullopt;
    }
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < value.size(); ++i) {
        ParseContext::Scope scope(context, i);
        const auto& k = value[i];
        if (k.is_object()) {
            // Members left out of the object keep the defaults of Keyframe.
            Keyframe key;
            for (auto& [name, member] : k.items()) {
                float* slot = name == "time" ? &key.time : name == "value" ? &key.value
                            : name == "inTangent" ? &key.inTangent : name == "outTangent" ? &key.outTangent : nullptr;
                // The scope is opened before the checks so that a failure is reported under the
                // member's name.
                ParseContext::Scope inner(context, name);
                if (!slot) {
                    context.Unknown("unknown key member (time, value, inTangent, outTangent)");
                    if (context.Strict()) return std::nullopt;
                    continue;
                }
                auto n = ReadNumber(member, context);
                if (!n) return std::nullopt;
                *slot = static_cast<float>(*n);
            }
            keys.push_back(key);
            continue;
        }
        auto f = ReadFloats(k, 2, 4, "[time, value, inTangent, outTangent]", context);
        if (!f) return std::nullopt;
        // ReadFloats lets two to four numbers through, so three has to be refused here: it would
        // give one tangent without the other.
        if (f->size() == 3) {
            context.Fail("a key has two numbers (time, value) or four (with both tangents), not three");
            return std::nullopt;
        }
        keys.push_back({(*f)[0], (*f)[1], f->size() > 2 ? (*f)[2] : 0.0f, f->size() > 3 ? (*f)[3] : 0.0f});
    }
    return Curve(std::move(keys));
}

json WriteVector2(Vector2 v) { return json::array({v.x, v.y}); }
json WriteVector3(Vector3 v) { return json::array({v.x, v.y, v.z}); }
json WriteColor(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
json WriteRect(Rect r) { return json::array({r.x, r.y, r.width, r.height}); }

// When x and y are close to zero or a full turn, only z is written, so Euler angles (0, 359.9999,
// 90) come out as 90. ReadQuaternion accepts both forms.
json WriteQuaternion(Quaternion q) {
    Vector3 e = q.EulerAngles();
    if (NearZeroAngle(e.x) && NearZeroAngle(e.y)) return e.z;
    return json::array({e.x, e.y, e.z});
}

json WriteCurve(const Curve& c) {
    auto out = json::array();
    for (const auto& k : c.Keys()) out.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return out;
}

// The empty path is written as null, which ReadPath turns back into the empty path.
json WritePath(const std::string& path) { return path.empty() ? json() : json(path); }

// A bad field does not stop the loop, so one pass reports the errors of all fields. The result is
// still all or nothing: any failure discards the whole list.
std::optional<CompiledFields> ParseFields(const TypeInfo& type, const json& fields, ParseContext& context) {
    CompiledFields out;
    if (fields.is_null()) return out;
    if (!fields.is_object()) {
        context.Fail(std::string("expected an object of fields, got ") + Kind(fields));
        return std::nullopt;
    }
    bool ok = true;
    out.reserve(fields.size());
    for (auto& [key, value] : fields.items()) {
        if (detail::IsComment(key)) continue;
        ParseContext::Scope scope(context, key);
        const ResolvedField* field = type.FindField(key);
        if (!field) {
            // Outside strict mode an unknown field is reported and skipped, and the known ones are
            // still used.
            context.Unknown("unknown field of " + type.name);
            if (context.Strict()) ok = false;
            continue;
        }
        auto apply = field->info->parse(value, context);
        if (!apply) {
            ok = false;
            continue;
        }
        // The field pointer is not owned, so the type's field table must outlive the compiled
        // list.
        out.push_back({field, std::move(*apply)});
    }
    if (!ok) return std::nullopt;
    return out;
}

// Sets only the fields the JSON named; others keep what the instance already had. The instance
// must be of the type the list was parsed for, since Adjust works on an untyped pointer.
void ApplyFields(const CompiledFields& fields, void* instance, ApplyContext& context) {
    for (const auto& f : fields) f.apply(f.field->Adjust(instance), context);
}

// Every field is written, including those that still hold their defaults.
json WriteFields(const TypeInfo& type, const void* instance, WriteContext& context) {
    auto out = json::object();
    for (const auto& f : type.AllFields()) out[f.info->name] = f.info->write(f.Adjust(instance), context);
    return out;
}

// Both pointers must refer to instances of this type, because the same adjustment is made to each.
void CopyFields(const TypeInfo& type, const void* from, void* to, CopyContext& context) {
    for (const auto& f : type.AllFields()) f.info->copy(f.Adjust(from), f.Adjust(to), context);
}

std::optional<CompiledFields> ParseRecord(const std::type_info& type, const json& value, ParseContext& context) {
    const TypeInfo* info = TypeRegistry::Find(std::type_index(type));
    if (!info) {
        context.Fail("the field's type " + TypeName(type) + " is not registered");
        return std::nullopt;
    }
    // Only types of the record kind may be embedded by value; other registered kinds are turned
    // away with a message.
    if (info->kind != TypeKind::Record) {
        context.Fail(info->name + " cannot be held by value; refer to it instead");
        return std::nullopt;
    }
    return ParseFields(*info, value, context);
}

json WriteRecord(const std::type_info& type, const void* instance, WriteContext& context) {
    const TypeInfo* info = TypeRegistry::Find(std::type_index(type));
    // An unregistered type writes null here and is left untouched by CopyRecord; ParseRecord is
    // the one that reports it.
    return info ? WriteFields(*info, instance, context) : json();
}

void CopyRecord(const std::type_info& type, const void* from, void* to, CopyContext& context) {
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(type))) CopyFields(*info, from, to, context);
}

// The two levels differ: nullopt is a failure already recorded, while a null pointer inside is a
// valid empty reference. Loading happens during the parse, so reading one asset can pull in a
// chain of others.
std::optional<std::shared_ptr<DataAsset>> ReadDataAsset(const json& value, ParseContext& context) {
    auto path = ReadPath(value, context);
    if (!path) return std::nullopt;
    if (path->empty()) return std::shared_ptr<DataAsset>();
    std::string error;
    auto asset = detail::LoadDataAsset(*path, error);
    if (!asset) {
        context.Fail("missing data asset '" + *path + "' (" + error + ")");
        return std::nullopt;
    }
    return asset;
}

void FailWrongAsset(const DataAsset& asset, const std::type_info& wanted, ParseContext& context) {
    // typeid on the reference names the concrete class of the loaded asset, not DataAsset.
    context.Fail("data asset '" + asset.Path() + "' is a " + TypeName(typeid(asset)) + ", not a " + TypeName(wanted));
}

// Hands exists back unchanged, so a caller can report and branch in one condition.
bool CheckAssetPath(const std::string& path, bool exists, const char* what, ParseContext& context) {
    if (!exists) context.Fail(std::string("missing ") + what + " '" + path + "'");
    return exists;
}

bool CheckTemplatePath(const std::string& path, ParseContext& context) {
    return CheckAssetPath(path, detail::TemplateExists(path), "template", context);
}

}  // namespace engine::codec

#pragma once
// Private to engine/scene: an object tree read from a scene or template file, checked and
// ready to be built any number of times.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"

namespace engine::detail {

struct TreeObject {
    std::string name = "New Object";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    int parent = -1;  // slot; parents come before their children, siblings in order
};

struct TreeComponent {
    // Field values parsed in one file; the bases say where that file's slots start here.
    struct Group {
        int objectBase = 0;
        int componentBase = 0;
        CompiledFields fields;
    };
    const TypeInfo* type = nullptr;
    bool enabled = true;
    int owner = 0;
    std::vector<Group> groups;
};

// Objects nest at most this many levels in a built tree, placed templates counted in; past it a
// file fails to load. The compiler recurses once a level, and downloaded files are outside data.
constexpr int kMaxTreeDepth = 128;

struct Tree {
    std::vector<TreeObject> objects;
    std::vector<TreeComponent> components;
    std::vector<int> roots;
    int depth = 0;  // levels of objects, 1 for a lone root
};

struct TreeResult {
    std::shared_ptr<const Tree> tree;  // none when errors is not empty
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Refused only for the depth it was being placed at, inside another file: not to be kept.
    bool tooDeepWherePlaced = false;
};

// Finds a template's tree for a placement inside another file; the stack holds the templates
// being read, to refuse a template that contains itself.
using TemplateSource = std::function<TreeResult(const std::string& path, std::vector<std::string>& stack)>;

// Templates by path: as cached for building (errors logged once), or read afresh.
TreeResult CachedTemplate(const std::string& path, std::vector<std::string>& stack);
TreeResult FreshTemplate(const std::string& path, bool strict, std::vector<std::string>& stack);

// Reads {"objects": [...]} (a scene) or {"root": {...}} (a template).
TreeResult CompileTree(const nlohmann::json& document, bool isTemplate, const std::string& file, bool strict,
                       const TemplateSource& templates, std::vector<std::string>& stack);

struct Placement {
    bool clone = false;  // the root is named like the original + "(Clone)"
    Transform parent;
    bool keepWorld = false;  // the file's root placement is taken as world placement
    std::optional<Vector3> position;    // world
    std::optional<Quaternion> rotation; // world
};

// Builds the tree inside a World batch; returns its roots.
std::vector<Object> Build(const Tree& tree, const Placement& placement);
// Copies a live tree with its current field values; references inside it point into the copy.
Object CopyLive(Object original, const Placement& placement);
// A live tree in template form.
nlohmann::json WriteTree(Object root, int* dropped = nullptr);

}  // namespace engine::detail

/*
 * Turns scene and template JSON into a flat Tree, makes live objects from a Tree, copies live
 * objects, and writes them back to JSON. CompileTree runs Compiler in two passes, structure and
 * ids first and field values second, because a field may refer to something further down the file.
 * Objects and components are known by their slot, the index in the tree's vectors, with parents
 * placed before their children. Build and CopyLive follow the same order: all objects, then all
 * components, then fields, so that every reference has a target when it is set.
 */
#include "engine/scene/ObjectTree.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/scene/SceneInternal.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// "overrides" is a known key on any object; that it needs a "template" beside it is checked in
// Overrides.
const char* const kObjectKeys[] = {"id", "name", "active", "tag", "layer", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};
const char* const kComponentKeys[] = {"type", "id", "enabled", "fields"};

// Levels of objects above the file being compiled on this thread, when it is a template read
// for a placement inside another file: a chain of templates cannot recurse past the limit either.
thread_local int tLevelsAbove = 0;

std::string TooDeep() { return "objects nest deeper than " + std::to_string(kMaxTreeDepth) + " levels"; }

// Keys that IsComment accepts count as known, so they pass even in strict mode.
template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return IsComment(key);
}

// Call Node for each root first, then Fields once. The document must outlive both calls, since
// pending_ keeps pointers into it. An error seldom stops the work: results are gathered with &=,
// which doesn't short-circuit, so one run reports as many problems as it can.
class Compiler {
public:
    Compiler(Tree& tree, ParseContext& context, const TemplateSource& templates, std::vector<std::string>& stack)
        : tree_(tree), context_(context), templates_(templates), stack_(stack) {}

    // Pass one: the objects, components and ids. Field values wait for pass two, when every
    // id of the file is known.
    // level: 1 for a root of this file.
    bool Node(const json& node, int parent, const std::string& parentPath, int level) {
        context_.SetOwner("");
        // Tested before anything else so that recursion ends here. The node's own name isn't read
        // yet, so the message carries the parent's path.
        if (tLevelsAbove + level > kMaxTreeDepth) {
            context_.SetObject(parentPath);
            context_.Fail(TooDeep());
            tooDeep_ = true;
            return false;
        }
        if (!node.is_object()) {
            context_.SetObject(parentPath);
            context_.Fail(std::string("expected an object, got ") + Json::KindName(node));
            return false;
        }
        std::string name = "New Object";
        bool ok = true;
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) name = it->get<std::string>();
        } else if (auto t = node.find("template"); t != node.end() && t->is_string()) {
            // Without a name, messages use the last part of the template path: "props/crates/Big"
            // gives "Big".
            auto slash = t->get<std::string>().find_last_of('/');
            name = slash == std::string::npos ? t->get<std::string>() : t->get<std::string>().substr(slash + 1);
        }
        std::string path = parentPath + "/" + name;
        context_.SetObject(path);
        // Checked only after SetObject, so that the message shows this object's path, built with
        // the fallback name.
        if (auto it = node.find("name"); it != node.end() && !it->is_string()) {
            ParseContext::Scope s(context_, "name");
            context_.Fail(std::string("expected a string, got ") + Json::KindName(*it));
            ok = false;
        }
        for (auto& [key, value] : node.items()) {
            if (Known(key, kObjectKeys)) continue;
            ParseContext::Scope s(context_, key);
            context_.Unknown("unknown object member");
            // Unknown has recorded an error only in strict mode, so only then does the node count
            // as failed.
            if (context_.Strict()) ok = false;
        }

        int slot = -1;
        if (auto it = node.find("template"); it != node.end()) {
            // Graft adds the template's whole tree and returns the slot of its root, which the
            // rest of this method treats like a freshly made object. If it fails there is no slot
            // to work on, so the node's components and children are skipped.
            slot = Graft(*it, parent, level);
            if (slot < 0) return false;
        } else {
            slot = static_cast<int>(tree_.objects.size());
            TreeObject o;
            o.parent = parent;
            tree_.objects.push_back(o);
            tree_.depth = std::max(tree_.depth, level);
        }
        // The reference holds only until the next object is pushed, which may move the vector.
        // Later steps therefore pass the slot instead.
        TreeObject& o = tree_.objects[static_cast<size_t>(slot)];
        // A placed template keeps its root's name unless the entry gives one.
        if (node.contains("name") || !node.contains("template")) o.name = name;
        ok &= ReadPlacement(node, slot);
        if (parent < 0) tree_.roots.push_back(slot);

        // On a placed template this id names its root. Ids used inside the template are not
        // declared here, so this file can't refer to them.
        if (auto it = node.find("id"); it != node.end()) ok &= DeclareId(*it, {slot, -1, nullptr});

        if (auto it = node.find("components"); it != node.end()) {
            ParseContext::Scope s(context_, "components");
            if (!it->is_array()) {
                context_.Fail(std::string("expected a list, got ") + Json::KindName(*it));
                ok = false;
            } else {
                for (size_t i = 0; i < it->size(); ++i) ok &= ComponentEntry((*it)[i], slot, path, i);
            }
        }
        // Runs after "components", yet a component that came with the template has a lower slot
        // and is found before one of the same type added here.
        if (auto it = node.find("overrides"); it != node.end()) ok &= Overrides(*it, node.contains("template"), slot, path);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                ParseContext::Scope s(context_, "children");
                context_.Fail(std::string("expected a list, got ") + Json::KindName(*it));
                ok = false;
            } else {
                // Children come last: the recursion changes the context's object path and can move
                // tree_.objects.
                for (const auto& child : *it) ok &= Node(child, slot, path, level + 1);
            }
        }
        return ok;
    }

    // Pass two.
    bool Fields() {
        bool ok = true;
        // A component whose fields fail is skipped and the others are still parsed, so their
        // errors are reported too.
        for (const auto& p : pending_) {
            context_.SetObject(p.path);
            context_.SetOwner(tree_.components[static_cast<size_t>(p.component)].type->name);
            auto fields = codec::ParseFields(*tree_.components[static_cast<size_t>(p.component)].type, *p.fields, context_);
            if (!fields) {
                ok = false;
                continue;
            }
            // Bases are 0 because these values were resolved against slots of this very tree. The
            // group goes after those copied from a template, and Build applies groups in order, so
            // an override wins over the template's value.
            tree_.components[static_cast<size_t>(p.component)].groups.push_back({0, 0, std::move(*fields)});
        }
        return ok;
    }

    bool TooDeepSeen() const { return tooDeep_; }

private:
    // The fields pointer refers to the caller's document, or to a static null value, and is not
    // owned. The path is kept because the context has moved on to other objects by pass two.
    struct Pending {
        int component;
        const json* fields;
        std::string path;
    };

    bool DeclareId(const json& id, ParseContext::Target target) {
        ParseContext::Scope s(context_, "id");
        if (!id.is_number_integer()) {
            context_.Fail(std::string("expected an integer id, got ") + Json::KindName(id));
            return false;
        }
        // The first holder of a repeated id keeps it, so references to it still resolve in pass
        // two, though the file as a whole fails.
        if (!context_.Declare(id.get<int>(), target)) {
            context_.Fail("id " + std::to_string(id.get<int>()) + " is used twice in this file");
            return false;
        }
        return true;
    }

    // Only keys that are present change the object. For a placed template this means the root
    // keeps the template's own values wherever the entry is silent.
    bool ReadPlacement(const json& node, int slot) {
        TreeObject& o = tree_.objects[static_cast<size_t>(slot)];
        bool ok = true;
        // A missing key counts as success. The scope is opened before apply runs, so that messages
        // from the codec name the key.
        auto read = [&](const char* key, auto&& apply) {
            auto it = node.find(key);
            if (it == node.end()) return;
            ParseContext::Scope s(context_, key);
            if (!apply(*it)) ok = false;
        };
        read("active", [&](const json& v) {
            auto b = codec::ReadBool(v, context_);
            if (b) o.active = *b;
            return b.has_value();
        });
        read("tag", [&](const json& v) {
            auto s = codec::ReadString(v, context_);
            if (s) o.tag = *s;
            return s.has_value();
        });
        read("layer", [&](const json& v) {
            auto n = codec::ReadInteger(v, context_, 0, 31);
            if (n) o.layer = static_cast<int>(*n);
            return n.has_value();
        });
        read("position", [&](const json& v) {
            auto p = codec::ReadVector3(v, context_);
            if (p) o.position = *p;
            return p.has_value();
        });
        read("rotation", [&](const json& v) {
            auto q = codec::ReadQuaternion(v, context_);
            if (q) o.rotation = *q;
            return q.has_value();
        });
        read("scale", [&](const json& v) {
            auto s = codec::ReadVector3(v, context_);
            // A scale of two numbers gets z = 1, so [2, 3] becomes {2, 3, 1}; a z of 0 would
            // flatten the object.
            if (s) o.scale = {s->x, s->y, v.size() == 2 ? 1.0f : s->z};
            return s.has_value();
        });
        return ok;
    }

    const TypeInfo* ComponentType(const json& value) {
        ParseContext::Scope s(context_, "type");
        auto name = codec::ReadString(value, context_);
        if (!name) return nullptr;
        const TypeInfo* type = TypeRegistry::Find(*name);
        if (!type) {
            // Asked only to word the message better: Find has already given up, and more than one
            // short match means the name was ambiguous rather than unknown.
            auto same = TypeRegistry::FindAllShort(*name);
            if (same.size() > 1) {
                std::string list;
                for (auto* t : same) list += (list.empty() ? "" : ", ") + t->name;
                context_.Fail("the type name '" + *name + "' is ambiguous (" + list + "); use the qualified name");
            } else {
                context_.Fail("unknown type '" + *name + "'");
            }
            return nullptr;
        }
        if (type->kind != TypeKind::Component) {
            context_.Fail(type->name + " is not a component");
            return nullptr;
        }
        // Checked here because NewComponent calls this creator without testing it.
        if (!type->createComponent) {
            context_.Fail(type->name + " cannot be created (abstract, or no default constructor)");
            return nullptr;
        }
        return type;
    }

    bool ComponentEntry(const json& entry, int owner, const std::string& path, size_t index) {
        ParseContext::Scope s(context_, index);
        if (!entry.is_object() || !entry.contains("type")) {
            context_.Fail("expected a component {type, id, enabled, fields}");
            return false;
        }
        bool ok = true;
        for (auto& [key, value] : entry.items()) {
            if (Known(key, kComponentKeys)) continue;
            ParseContext::Scope k(context_, key);
            context_.Unknown("unknown component member");
            if (context_.Strict()) ok = false;
        }
        const TypeInfo* type = ComponentType(entry["type"]);
        // Without a type no component is added, so an id given in this entry stays undeclared and
        // references to it fail as dangling.
        if (!type) return false;
        TreeComponent c;
        c.type = type;
        c.owner = owner;
        if (auto it = entry.find("enabled"); it != entry.end()) {
            ParseContext::Scope k(context_, "enabled");
            auto b = codec::ReadBool(*it, context_);
            if (!b) ok = false;
            else c.enabled = *b;
        }
        // Taken before the push, so it is the index the component is about to get.
        int slot = static_cast<int>(tree_.components.size());
        tree_.components.push_back(std::move(c));
        // Has to happen in pass one: a field that names the owning object looks for a matching
        // component in this list, and the order of these calls decides which one is first.
        context_.AddObjectComponent(owner, slot, type);
        if (auto it = entry.find("id"); it != entry.end()) ok &= DeclareId(*it, {-1, slot, type});
        // Static because pending_ stores its address past this call. An entry without "fields"
        // still goes through ParseFields, with this null value.
        static const json kNoFields;
        auto fields = entry.find("fields");
        pending_.push_back({slot, fields == entry.end() ? &kNoFields : &*fields, path});
        return ok;
    }

    // A template placed in this file: its objects and components are copied in, their field
    // values keep pointing at the template's own slots through the group bases.
    int Graft(const json& value, int parent, int level) {
        ParseContext::Scope s(context_, "template");
        auto templatePath = codec::ReadString(value, context_);
        if (!templatePath) return -1;
        // Stops a chain such as A, B, A. Compiler only reads stack_, so this relies on the paths
        // being added by whoever owns the stack or reads the template.
        if (std::find(stack_.begin(), stack_.end(), *templatePath) != stack_.end()) {
            context_.Fail("template '" + *templatePath + "' contains itself");
            return -1;
        }
        // A template whose root is a placement adds no level, so the chain is bounded apart.
        if (stack_.size() >= static_cast<size_t>(kMaxTreeDepth)) {
            context_.Fail("templates are placed inside each other more than " + std::to_string(kMaxTreeDepth) +
                          " deep");
            tooDeep_ = true;
            return -1;
        }
        TreeResult sub = ReadPlaced(*templatePath, level);
        // Carried over even when the template fails, so that a depth failure deep in a chain is
        // still known as one in the outer result.
        tooDeep_ |= sub.tooDeepWherePlaced;
        if (!sub.tree) {
            std::string why = sub.errors.empty() ? "it is missing" : sub.errors.front();
            context_.Fail("template '" + *templatePath + "' cannot be placed: " + why);
            return -1;
        }
        const Tree& t = *sub.tree;
        // The template's root takes the placement's own level, hence the minus one: a template of
        // depth 4 placed at level 3 fills levels 3 to 6. Testing the finished depth makes the
        // limit hold however the source came by the tree.
        if (tLevelsAbove + level - 1 + t.depth > kMaxTreeDepth) {
            context_.Fail("template '" + *templatePath + "' cannot be placed here: " + TooDeep());
            tooDeep_ = true;
            return -1;
        }
        tree_.depth = std::max(tree_.depth, level - 1 + t.depth);
        // Both bases must be read before anything is copied, as they are the offsets from the
        // template's slots to the new ones.
        int objectBase = static_cast<int>(tree_.objects.size());
        int componentBase = static_cast<int>(tree_.components.size());
        for (const auto& o : t.objects) {
            TreeObject copy = o;
            // The template's root hangs under the placement's parent, and the others shift: with a
            // base of 5, parent 2 becomes 7.
            copy.parent = o.parent < 0 ? parent : o.parent + objectBase;
            tree_.objects.push_back(std::move(copy));
        }
        // A template is compiled from a single "root" node, so its first root is its only one.
        int root = objectBase + t.roots.front();
        for (const auto& c : t.components) {
            TreeComponent copy = c;
            copy.owner += objectBase;
            for (auto& g : copy.groups) {
                // Added to, not set, so nesting works: a group with object base 3 in a template
                // that is itself placed at 10 ends with 13, and its slot 1 means object 14. The
                // parsed values themselves need no rewriting.
                g.objectBase += objectBase;
                g.componentBase += componentBase;
            }
            int slot = static_cast<int>(tree_.components.size());
            // Only the root's components are listed, since the root is the only object of the
            // template that an id of this file can name.
            if (copy.owner == root) context_.AddObjectComponent(root, slot, copy.type);
            tree_.components.push_back(std::move(copy));
        }
        return root;
    }

    // The template read with the levels above its placement counted, restored on every way out.
    TreeResult ReadPlaced(const std::string& path, int level) {
        // Must be created before the addition below, because its member takes the old count at
        // that moment. The destructor restores it on an exception as well.
        struct Above {
            int saved = tLevelsAbove;
            ~Above() { tLevelsAbove = saved; }
        } above;
        // A placement at level 1 adds nothing, and one at level 3 adds 2, so the template's root,
        // level 1 in its own file, counts as level 3.
        tLevelsAbove += level - 1;
        return templates_(path, stack_);
    }

    // {"Type.Name": {fields}}: values for the first component of that type on a placed
    // template's root.
    bool Overrides(const json& value, bool placed, int root, const std::string& path) {
        ParseContext::Scope s(context_, "overrides");
        if (!placed) {
            context_.Fail("overrides only apply to a placed template");
            return false;
        }
        if (!value.is_object()) {
            context_.Fail(std::string("expected an object of type name to fields, got ") + Json::KindName(value));
            return false;
        }
        bool ok = true;
        for (auto& [typeName, fields] : value.items()) {
            if (IsComment(typeName)) continue;
            ParseContext::Scope k(context_, typeName);
            const TypeInfo* type = TypeRegistry::Find(typeName);
            int target = -1;
            // The type must match exactly; a derived type is not taken. The lowest slot wins, and
            // an unknown type name skips the loop and ends in the same error as a missing
            // component.
            for (size_t i = 0; type && i < tree_.components.size() && target < 0; ++i)
                if (tree_.components[i].owner == root && tree_.components[i].type == type) target = static_cast<int>(i);
            if (target < 0) {
                context_.Fail("the placed template's root has no component '" + typeName + "'");
                ok = false;
                continue;
            }
            // Queued like ordinary fields, so overrides are parsed in pass two and may refer to
            // ids of this file, not to those of the template.
            pending_.push_back({target, &fields, path});
        }
        return ok;
    }

    Tree& tree_;
    ParseContext& context_;
    const TemplateSource& templates_;
    std::vector<std::string>& stack_;
    std::vector<Pending> pending_;
    bool tooDeep_ = false;
};

// An exception from a component's creator or fields is logged and goes no further, so one bad
// component doesn't end Build or CopyLive before they reach EndBatch.
void Guarded(const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown failure");
    }
}

// Returns null when the creator throws; both callers then leave the component out.
std::unique_ptr<Component> NewComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c;
    Guarded(type.name.c_str(), [&] { c = type.createComponent(); });
    return c;
}

// Creates a root: under the placement's parent, at the placement's pose or the file's.
Object CreateRoot(const TreeObject& o, const std::string& name, const Placement& p) {
    // With keepWorld the object is first made without a parent and posed there; it moves under the
    // parent at the end.
    bool underParent = p.parent.IsAlive() && !p.keepWorld;
    Object obj = Object::Create(name, underParent ? p.parent : Transform());
    Transform t = obj.transform();
    t.SetLocalScale(o.scale);
    // One given value is enough to set aside the file's whole pose: a position alone comes with
    // the identity rotation, and a rotation alone with position zero.
    if (p.position || p.rotation) {
        if (underParent) {
            // Under a parent the given pose is meant in world space, so the world setters are
            // used. Without one, local and world are the same.
            t.SetPosition(p.position.value_or(Vector3{}));
            t.SetRotation(p.rotation.value_or(Quaternion::Identity()));
        } else {
            t.SetLocalPosition(p.position.value_or(Vector3{}));
            t.SetLocalRotation(p.rotation.value_or(Quaternion::Identity()));
        }
    } else {
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
    }
    // Comes after scale and pose are set, since it is their world values that have to survive the
    // change of parent.
    if (p.parent.IsAlive() && p.keepWorld) t.SetParent(p.parent, true);
    return obj;
}

// Relies on a new object starting out as "Untagged" on layer 0, and so sets only what differs.
void SetLooks(Object obj, const std::string& tag, int layer) {
    if (tag != "Untagged") obj.SetTag(tag);
    if (layer != 0) obj.SetLayer(layer);
}

}  // namespace

// Errors and warnings are filled in whether or not it succeeds. The tree is null on failure, so
// callers have to test it before Build.
TreeResult CompileTree(const json& document, bool isTemplate, const std::string& file, bool strict,
                       const TemplateSource& templates, std::vector<std::string>& stack) {
    TreeResult result;
    auto tree = std::make_shared<Tree>();
    ParseContext context(file, strict);
    context.EnableTree();
    Compiler compiler(*tree, context, templates, stack);
    bool ok = true;
    if (!document.is_object()) {
        context.Fail(std::string("expected an object, got ") + Json::KindName(document));
        ok = false;
    } else {
        const char* key = isTemplate ? "root" : "objects";
        for (auto& [k, v] : document.items()) {
            if (k == key || IsComment(k)) continue;
            context.Unknown("unknown member '" + k + "' (a " + std::string(isTemplate ? "template" : "scene") +
                            " has \"" + key + "\")");
            if (strict) ok = false;
        }
        auto it = document.find(key);
        if (it == document.end()) {
            context.Fail(std::string("missing \"") + key + "\"");
            ok = false;
        } else if (isTemplate) {
            // A template has exactly one root, so a list here fails in Node as not being an
            // object.
            ok &= compiler.Node(*it, -1, "", 1);
        } else if (!it->is_array()) {
            context.Fail(std::string("\"objects\" must be a list, got ") + Json::KindName(*it));
            ok = false;
        } else {
            for (const auto& node : *it) ok &= compiler.Node(node, -1, "", 1);
        }
        // Field errors are worth reporting even when the structure had some.
        ok &= compiler.Fields();
    }
    result.errors = context.Errors();
    result.warnings = context.Warnings();
    // Set only if something lay above this file, levels or further stack entries, because the same
    // file might then fit when read by itself or placed higher up.
    result.tooDeepWherePlaced = compiler.TooDeepSeen() && (tLevelsAbove > 0 || stack.size() > 1);
    // Both tests count, so an error that was recorded without clearing ok still withholds the
    // tree.
    if (ok && result.errors.empty()) result.tree = std::move(tree);
    return result;
}

std::vector<Object> Build(const Tree& tree, const Placement& placement) {
    World::BeginBatch();
    ApplyContext context;
    // Sized up front so that an index equals a slot. A component that can't be made leaves its
    // nullptr, and references to it resolve to that.
    context.objects.resize(tree.objects.size());
    context.components.resize(tree.components.size(), nullptr);
    std::vector<Object> roots;
    for (size_t i = 0; i < tree.objects.size(); ++i) {
        const TreeObject& o = tree.objects[i];
        Object obj;
        if (o.parent < 0) {
            obj = CreateRoot(o, placement.clone ? o.name + "(Clone)" : o.name, placement);
            roots.push_back(obj);
        } else {
            // The parent's id is already there, because every parent has a lower slot than its
            // children.
            obj = Object::Create(o.name, Transform(context.objects[static_cast<size_t>(o.parent)]));
            Transform t = obj.transform();
            t.SetLocalPosition(o.position);
            t.SetLocalRotation(o.rotation);
            t.SetLocalScale(o.scale);
        }
        SetLooks(obj, o.tag, o.layer);
        // Done before any component is attached, as SetEnabled is on each component below.
        if (!o.active) obj.SetActive(false);
        context.objects[i] = obj.Id();
    }
    for (size_t i = 0; i < tree.components.size(); ++i) {
        const TreeComponent& c = tree.components[i];
        auto component = NewComponent(*c.type);
        if (!component) continue;
        if (!c.enabled) component->SetEnabled(false);
        context.components[i] = Object(context.objects[static_cast<size_t>(c.owner)])
                                    .AddComponentRaw(std::move(component), c.type->componentType());
    }
    // A loop of its own because fields may point forward: component 0 can refer to component 3,
    // which must exist by then.
    for (size_t i = 0; i < tree.components.size(); ++i) {
        Component* component = context.components[i];
        if (!component) continue;
        const TreeComponent& c = tree.components[i];
        void* self = c.type->fromComponent(component);
        // Guarded per component: a throw skips the remaining groups of this one, and the next
        // component still gets its fields.
        Guarded(c.type->name.c_str(), [&] {
            for (const auto& g : c.groups) {
                // The bases belong to the group, not to the component, so they are set anew each
                // time. With a component base of 4, a stored slot 1 resolves to components[5].
                context.objectBase = g.objectBase;
                context.componentBase = g.componentBase;
                codec::ApplyFields(g.fields, self, context);
            }
        });
    }
    World::EndBatch();
    return roots;
}

Object CopyLive(Object original, const Placement& placement) {
    if (!original) return {};
    // Parents before children, as in a file.
    std::vector<std::pair<Object, int>> order;
    // The whole tree is listed before anything is created. If the placement's parent lies inside
    // the original, the copy would otherwise turn up among the children being walked.
    std::function<void(Object, int)> collect = [&](Object o, int parent) {
        int self = static_cast<int>(order.size());
        order.emplace_back(o, parent);
        for (auto child : o.transform().Children()) collect(child.object(), self);
    };
    collect(original, -1);

    World::BeginBatch();
    CopyContext context;
    std::vector<Object> made;
    made.reserve(order.size());
    for (auto& [src, parent] : order) {
        Object obj;
        Transform from = src.transform();
        if (parent < 0) {
            // Only the pose and scale are filled in, as CreateRoot reads nothing else from it; the
            // name is passed separately.
            TreeObject o;
            o.position = from.LocalPosition();
            o.rotation = from.LocalRotation();
            o.scale = from.LocalScale();
            obj = CreateRoot(o, placement.clone ? src.Name() + "(Clone)" : src.Name(), placement);
        } else {
            obj = Object::Create(src.Name(), made[static_cast<size_t>(parent)].transform());
            Transform t = obj.transform();
            t.SetLocalPosition(from.LocalPosition());
            t.SetLocalRotation(from.LocalRotation());
            t.SetLocalScale(from.LocalScale());
        }
        SetLooks(obj, src.Tag(), src.Layer());
        if (!src.ActiveSelf()) obj.SetActive(false);
        // Filled for every object before fields are copied, so a reference inside the tree can be
        // turned towards the copy.
        context.AddObject(src.Id(), obj.Id());
        made.push_back(obj);
    }
    struct Pair {
        const TypeInfo* type;
        Component* from;
        Component* to;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < order.size(); ++i) {
        // Walks its own copy of the id list, so the loop doesn't depend on that list staying
        // unchanged while components are made.
        for (ComponentId id : std::vector<ComponentId>(order[i].first.ComponentIds())) {
            Component* from = ComponentPtr(id);
            if (!from || World::IsComponentDestroying(from)) continue;
            const TypeInfo* type = TypeRegistry::Of(*from);
            if (!type || !type->createComponent) {
                Log::Warning("Instantiate: " + std::string(from->TypeName()) + " on " +
                             order[i].first.transform().HierarchyPath() + " is not registered and was not copied");
                continue;
            }
            auto component = NewComponent(*type);
            if (!component) continue;
            if (!from->Enabled()) component->SetEnabled(false);
            Component* to = made[i].AddComponentRaw(std::move(component), type->componentType());
            if (!to) continue;
            // Components skipped above never get here, so MapComponent finds no copy for them.
            context.AddComponent(id, to);
            pairs.push_back({type, from, to});
        }
    }
    // Waits until all pairs exist, since a field may refer to a component further down the tree.
    for (auto& p : pairs) {
        Guarded(p.type->name.c_str(), [&] {
            codec::CopyFields(*p.type, p.type->fromComponent(p.from), p.type->fromComponent(p.to), context);
        });
    }
    World::EndBatch();
    return made.front();
}

json WriteTree(Object root, int* dropped) {
    WriteContext context;
    int next = 1;
    // Numbers everything before any field is written, so that forward references find their id. A
    // root with two components and one child gives root 1, components 2 and 3, child 4.
    std::function<void(Object)> number = [&](Object o) {
        context.AddObject(o.Id(), next++);
        for (ComponentId id : o.ComponentIds()) context.AddComponent(id, next++);
        for (auto child : o.transform().Children()) number(child.object());
    };
    // An empty root gives a JSON null and leaves dropped untouched.
    if (!root) return json();
    number(root);
    std::function<json(Object)> node = [&](Object o) {
        json n;
        n["id"] = context.ObjectRef(o.Id());
        n["name"] = o.Name();
        // From here on a member is written only if it differs from the default; id and name are
        // written for every object.
        if (!o.ActiveSelf()) n["active"] = false;
        if (o.Tag() != "Untagged") n["tag"] = o.Tag();
        if (o.Layer() != 0) n["layer"] = o.Layer();
        Transform t = o.transform();
        if (t.LocalPosition() != Vector3{}) n["position"] = codec::WriteVector3(t.LocalPosition());
        if (!(t.LocalRotation() == Quaternion::Identity())) n["rotation"] = codec::WriteQuaternion(t.LocalRotation());
        if (t.LocalScale() != Vector3::One()) n["scale"] = codec::WriteVector3(t.LocalScale());
        auto components = json::array();
        for (ComponentId id : o.ComponentIds()) {
            Component* c = ComponentPtr(id);
            const TypeInfo* type = c ? TypeRegistry::Of(*c) : nullptr;
            // A component that is gone or whose type isn't registered is left out of the list
            // without a message.
            if (!type) continue;
            json entry;
            entry["type"] = type->name;
            entry["id"] = context.ComponentRef(id);
            if (!c->Enabled()) entry["enabled"] = false;
            entry["fields"] = codec::WriteFields(*type, type->fromComponent(c), context);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) n["components"] = std::move(components);
        auto children = json::array();
        for (auto child : t.Children()) children.push_back(node(child.object()));
        if (!children.empty()) n["children"] = std::move(children);
        return n;
    };
    json document;
    // The same shape that CompileTree reads when isTemplate is true.
    document["root"] = node(root);
    // Read only after node has run, because references are counted as dropped while the fields are
    // being written.
    if (dropped) *dropped = context.Dropped();
    return document;
}

}  // namespace engine::detail

/*
 * Turns template paths and live objects into new object trees. For a path, Read takes the text
 * given to Add or else the file, parses it and has detail::CompileTree make a tree, which can call
 * back into Read for templates placed inside. Make hands that tree and a Placement to
 * detail::Build, while copies of live objects go straight to detail::CopyLive. Compiled results
 * sit in one static state keyed by path, and a change to one template's text empties them all.
 */
#include "engine/scene/Templates.h"

#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/TemplateRef.h"

namespace engine {
namespace {

struct TemplateState {
    // Failed results are kept here as well, so a broken template is not read again on each use.
    std::unordered_map<std::string, detail::TreeResult> compiled;
    std::unordered_map<std::string, std::string> added;  // path → JSON text
};

TemplateState& T() {
    static TemplateState state;
    return state;
}

// "Item/ball" becomes "templates/Item/ball.json", which serves both as the asset path and as the
// prefix of error messages.
std::string FileOf(const std::string& path) { return "templates/" + path + ".json"; }

detail::TreeResult Read(const std::string& path, bool strict, std::vector<std::string>& stack, bool useCache);

detail::TreeResult ReadCached(const std::string& path, std::vector<std::string>& stack) {
    return Read(path, detail::StrictLoading(), stack, true);
}

detail::TreeResult Read(const std::string& path, bool strict, std::vector<std::string>& stack, bool useCache) {
    auto& st = T();
    if (useCache) {
        if (auto it = st.compiled.find(path); it != st.compiled.end()) return it->second;
    }
    detail::TreeResult result;
    std::string file = FileOf(path);
    std::optional<std::string> text;
    if (auto it = st.added.find(path); it != st.added.end()) {
        text = it->second;
    } else {
        std::string full = Assets::FullPath(file);
        if (!full.empty() && std::filesystem::is_regular_file(full)) text = Files::ReadText(full);
    }
    if (!text) {
        result.errors.push_back(file + ": no such template");
    } else if (auto parsed = Json::Parse(*text); !parsed) {
        result.errors.push_back(file + ": not valid JSON: " + parsed.error);
    } else {
        // The stack lists the templates being compiled, outermost first, and nested reads receive
        // it through source, so this path must be on it during CompileTree and off it afterwards.
        stack.push_back(path);
        // Nested templates are read in the same mode as this one, so an uncached read of an outer
        // template neither uses nor fills the cache for inner ones.
        auto source = [strict, useCache](const std::string& p, std::vector<std::string>& s) {
            return Read(p, strict, s, useCache);
        };
        result = detail::CompileTree(*parsed.value, true, file, strict, source, stack);
        stack.pop_back();
    }
    // Only cached reads log, and since a hit returns earlier, a kept result is logged once.
    // Uncached callers find the messages in the result instead.
    if (useCache) {
        for (const auto& w : result.warnings) Log::Warning(w);
        for (const auto& e : result.errors) Log::Error(e);
        // A result flagged tooDeepWherePlaced is not kept, so the next read of this path compiles
        // it again with its own stack.
        if (!result.tooDeepWherePlaced) st.compiled[path] = result;
    }
    return result;
}

const detail::Tree* Find(const std::string& path) {
    auto& st = T();
    // Must be taken before ReadCached, which adds the entry. On a first failing use Read logs the
    // details; on a second the kept failure comes back silently and the short message below is
    // logged.
    bool fresh = !st.compiled.count(path);
    std::vector<std::string> stack;
    auto result = ReadCached(path, stack);
    if (!result.tree) {
        // A fresh read has just logged why.
        if (!fresh) Log::Error("Template '" + path + "' cannot be instantiated (see the errors logged when it was read)");
        return nullptr;
    }
    // Fetched from the cache because the raw pointer has to outlive the local result. It must not
    // be held past Add, Unload or Clear, which drop the entries.
    return T().compiled[path].tree.get();
}

Object Make(const std::string& path, const detail::Placement& placement) {
    const detail::Tree* tree = Find(path);
    if (!tree) return {};
    auto roots = detail::Build(*tree, placement);
    return roots.empty() ? Object() : roots.front();
}

detail::Placement Clone() {
    detail::Placement p;
    p.clone = true;
    return p;
}

detail::Placement At(Vector3 position, Quaternion rotation) {
    auto p = Clone();
    p.position = position;
    p.rotation = rotation;
    return p;
}

detail::Placement Under(Transform parent, bool keepWorld) {
    auto p = Clone();
    p.parent = parent;
    p.keepWorld = keepWorld;
    return p;
}

}  // namespace

namespace detail {

TreeResult CachedTemplate(const std::string& path, std::vector<std::string>& stack) { return ReadCached(path, stack); }
TreeResult FreshTemplate(const std::string& path, bool strict, std::vector<std::string>& stack) {
    return Read(path, strict, stack, false);
}

// True means only that text or a file is there; it may still fail to parse or compile.
bool TemplateExists(const std::string& path) {
    if (T().added.count(path)) return true;
    std::string full = Assets::FullPath(FileOf(path));
    return !full.empty() && std::filesystem::is_regular_file(full);
}

}  // namespace detail

bool Templates::Exists(const std::string& path) { return detail::TemplateExists(path); }

Object Templates::Instantiate(const std::string& path) { return Make(path, Clone()); }
Object Templates::Instantiate(const std::string& path, Vector3 position) {
    return Make(path, At(position, Quaternion::Identity()));
}
Object Templates::Instantiate(const std::string& path, Vector3 position, Quaternion rotation) {
    return Make(path, At(position, rotation));
}
Object Templates::Instantiate(const std::string& path, Vector3 position, Quaternion rotation, Transform parent) {
    auto p = At(position, rotation);
    p.parent = parent;
    return Make(path, p);
}
Object Templates::Instantiate(const std::string& path, Transform parent, bool keepWorldPlacement) {
    return Make(path, Under(parent, keepWorldPlacement));
}

Object Templates::Instantiate(Object original) { return detail::CopyLive(original, Clone()); }
Object Templates::Instantiate(Object original, Vector3 position) {
    return detail::CopyLive(original, At(position, Quaternion::Identity()));
}
Object Templates::Instantiate(Object original, Vector3 position, Quaternion rotation) {
    return detail::CopyLive(original, At(position, rotation));
}
Object Templates::Instantiate(Object original, Vector3 position, Quaternion rotation, Transform parent) {
    auto p = At(position, rotation);
    p.parent = parent;
    return detail::CopyLive(original, p);
}
Object Templates::Instantiate(Object original, Transform parent, bool keepWorldPlacement) {
    return detail::CopyLive(original, Under(parent, keepWorldPlacement));
}

void Templates::Add(const std::string& path, std::string json) {
    T().added[path] = std::move(json);
    T().compiled.clear();  // templates that place this one must read it again
}

void Templates::Unload(const std::string& path) {
    (void)path;
    // No record is kept of which template places which, so all entries go. Text given to Add stays
    // and is used again at the next read.
    T().compiled.clear();
}

void Templates::Clear() {
    T().compiled.clear();
    T().added.clear();
}

std::vector<std::string> Templates::Check(const std::string& path) {
    std::vector<std::string> stack;
    // Strict and uncached, so it judges the current text even when a compiled tree is kept, and
    // Read logs nothing.
    auto result = Read(path, true, stack, false);
    return result.errors;
}

std::string Templates::Write(Object root) { return Json::Write(detail::WriteTree(root), 2); }

// An unset reference gives an empty Object without a log entry, whereas a set one with a missing
// template is reported by Read or Find.
Object TemplateRef::Instantiate() const { return IsSet() ? Templates::Instantiate(path) : Object(); }
Object TemplateRef::Instantiate(Vector3 position) const {
    return IsSet() ? Templates::Instantiate(path, position) : Object();
}
Object TemplateRef::Instantiate(Vector3 position, Quaternion rotation) const {
    return IsSet() ? Templates::Instantiate(path, position, rotation) : Object();
}
Object TemplateRef::Instantiate(Vector3 position, Quaternion rotation, Transform parent) const {
    return IsSet() ? Templates::Instantiate(path, position, rotation, parent) : Object();
}
Object TemplateRef::Instantiate(Transform parent, bool keepWorldPlacement) const {
    return IsSet() ? Templates::Instantiate(path, parent, keepWorldPlacement) : Object();
}

}  // namespace engine

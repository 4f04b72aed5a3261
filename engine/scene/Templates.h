#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Object templates: assets/templates/<path>.json, {"root": {...}} in the scene object format.
// A copy's root is named like the original followed by "(Clone)"; everything below keeps its
// name. Each copy is built inside a World batch, so every object of it exists before any of
// its created hooks runs. A missing or broken template logs and gives none.
class Templates {
public:
    static bool Exists(const std::string& path);

    // At the template's own placement.
    static Object Instantiate(const std::string& path);
    // At a world position with identity rotation.
    static Object Instantiate(const std::string& path, Vector3 position);
    static Object Instantiate(const std::string& path, Vector3 position, Quaternion rotation);
    // At a world pose, as a child of parent.
    static Object Instantiate(const std::string& path, Vector3 position, Quaternion rotation, Transform parent);
    // Under parent: the template's placement taken as local (or, with keepWorldPlacement, as world).
    static Object Instantiate(const std::string& path, Transform parent, bool keepWorldPlacement = false);

    // Copies of a live object's tree with its current field values. References inside the
    // tree point into the copy; references outside it stay as they are.
    static Object Instantiate(Object original);
    static Object Instantiate(Object original, Vector3 position);
    static Object Instantiate(Object original, Vector3 position, Quaternion rotation);
    static Object Instantiate(Object original, Vector3 position, Quaternion rotation, Transform parent);
    static Object Instantiate(Object original, Transform parent, bool keepWorldPlacement = false);

    // The root's component T (none when the copy failed or has no T):
    // Templates::Instantiate<Item>("Item/ball", position).
    template <class T, class... Args>
    static Ref<T> Instantiate(Args&&... args) {
        Object root = Instantiate(std::forward<Args>(args)...);
        return root ? root.GetComponent<T>() : Ref<T>();
    }

    // A template given as JSON text instead of a file (tests, generated content).
    static void Add(const std::string& path, std::string json);
    // The template (and those that place it) are read again on next use.
    static void Unload(const std::string& path);
    static void Clear();

    // Every problem of a template file (unknown fields are problems too); empty when sound.
    static std::vector<std::string> Check(const std::string& path);
    // A live tree in template form.
    static std::string Write(Object root);
};

}  // namespace engine

#pragma once
#include <any>
#include <stdexcept>
#include <string>

#include "frame/services/IService.h"

namespace frame {

// In-memory store of the rooms' state for the life of the process, in two sets (default and
// themed). Plain values are held by copy; collections are stored as shared pointers, so a
// caller that changes a stored collection changes the saved state without another Set.
// A key read with another type than it was stored with; callers keep one type per key.
class SaveTypeError : public std::logic_error {
public:
    explicit SaveTypeError(const std::string& key) : std::logic_error("save key '" + key + "' holds another type") {}
};

class ISaveService : public IService {
public:
    virtual bool IsDefaultSaveActive() const = 0;
    virtual bool ContainsKey(const std::string& key) const = 0;
    virtual void LoadDefaultSaves() = 0;
    virtual void LoadAlternativeSaves() = 0;

    // The stored value taken as T with no conversion; defaultValue when the active set lacks
    // the key. A value of another type is a caller error: SaveTypeError.
    template <typename T>
    T Get(const std::string& key, T defaultValue) const {
        const std::any* v = Find(key);
        if (!v) return defaultValue;
        if (const T* typed = std::any_cast<T>(v)) return *typed;
        throw SaveTypeError(key);
    }
    template <typename T>
    void Set(const std::string& key, T value) {
        Store(key, std::any(std::move(value)));
    }

protected:
    virtual const std::any* Find(const std::string& key) const = 0;
    virtual void Store(const std::string& key, std::any value) = 0;
};

}  // namespace frame

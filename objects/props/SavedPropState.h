#pragma once
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"

namespace objects::props {

// A prop's state kept in the save store under its key for the run. The store is fetched on
// every access, so a themed switch in between is honoured.
template <typename T>
class SavedPropState {
public:
    explicit SavedPropState(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const { return _key; }
    bool Has() const {
        auto save = Save();
        return save && save->ContainsKey(_key);
    }
    // defaultValue without a store, without the key, or when the key holds another kind of value.
    T Get(T defaultValue) const {
        auto save = Save();
        if (!save) return defaultValue;
        try {
            return save->Get<T>(_key, defaultValue);
        } catch (const frame::SaveTypeError&) {
            engine::Log::Error("Saved prop state '" + _key + "' holds another kind of value");
            return defaultValue;
        }
    }
    void Set(T value) const {
        if (auto save = Save()) save->Set<T>(_key, std::move(value));
    }

private:
    static std::shared_ptr<frame::ISaveService> Save() { return frame::AllServices::Container().Single<frame::ISaveService>(); }

    std::string _key;
};

}  // namespace objects::props

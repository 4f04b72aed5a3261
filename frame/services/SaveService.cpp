/*
 * Reads and writes go through _data, so they touch just the active set.
 */
#include "frame/services/SaveService.h"

namespace frame {

const std::any* SaveService::Find(const std::string& key) const {
    auto it = _data->find(key);
    return it == _data->end() ? nullptr : &it->second;
}

// Replaces an earlier value even when its type differs.
void SaveService::Store(const std::string& key, std::any value) { (*_data)[key] = std::move(value); }

}  // namespace frame

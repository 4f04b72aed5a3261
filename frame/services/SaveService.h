/*
 * Keeps two separate maps and a pointer to the active one. Switching sets moves the pointer and
 * copies nothing, so each set keeps its values while the other is in use.
 */
#pragma once
#include <unordered_map>

#include "frame/services/ISaveService.h"

namespace frame {

class SaveService : public ISaveService {
public:
    bool IsDefaultSaveActive() const override { return _data == &_dataDefault; }
    bool ContainsKey(const std::string& key) const override { return _data->count(key) > 0; }
    void LoadDefaultSaves() override { _data = &_dataDefault; }
    void LoadAlternativeSaves() override { _data = &_dataAlternative; }

protected:
    const std::any* Find(const std::string& key) const override;
    void Store(const std::string& key, std::any value) override;

private:
    std::unordered_map<std::string, std::any> _dataDefault;
    std::unordered_map<std::string, std::any> _dataAlternative;
    // Points at a map of this same object and is never null.
    std::unordered_map<std::string, std::any>* _data = &_dataDefault;
};

}  // namespace frame

#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "services/parents/PageFiller.h"

namespace engine {
class Label;
class UiImage;
}  // namespace engine

namespace services {

class DownloadsContent;

// The downloads page: one item per icon of its content, made from the first item of the
// container. A first tap arms an item for 2 s (bin mark shown, greyed); a second tap within
// that time removes it.
class DownloadsFiller : public PageFiller {
    ENGINE_REFLECT(DownloadsFiller);

public:
    static constexpr float kArmedSeconds = 2;
    static constexpr float kTintSeconds = 0.2f;

    engine::Ref<engine::Label> _heading;
    engine::Ref<engine::Label> _paragraph;
    engine::Object _deleteButton;
    engine::Transform _itemContainer;

    void Start() override;
    void Init() override;

    void OnClick(engine::Object item);
    void RemoveItem(engine::Object item);
    void RemoveAllItems();
    void OnDeleteAll();

private:
    std::shared_ptr<DownloadsContent> Content() const;
    engine::Task<> Disarm(engine::Object item);

    engine::Ref<engine::UiImage> _icon;
};

}  // namespace services

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/WiredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Label;
class Sprite;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A choice among options. A click opens a list of them under the element, drawn over the rest
// of its canvas with a shade behind that closes it; choosing an option sets the value, shows its
// text in the caption label and raises the value-changed event (with the new index).
class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_REFLECT(Dropdown);

public:
    static constexpr int kListSortingOrder = 30000;

    const std::vector<DropdownOption>& Options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(DropdownOption option);
    void ClearOptions();
    int Value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    WiredEventOf<int>& OnValueChanged() { return onValueChanged_; }
    Ref<Label> Caption() const { return caption_; }
    void SetCaption(Ref<Label> label);
    // The caption shows the current option's text.
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The list's option rows while shown (each a button), in option order.
    std::vector<Object> ListItems() const;

    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool notify);
    std::vector<std::string> OptionTexts() const;
    void SetOptionTexts(std::vector<std::string> texts);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Label> caption_;
    WiredEventOf<int> onValueChanged_;
    Object list_;
    Object blocker_;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "services/update/UpdateAppData.h"
#include "services/update/UpdateType.h"

namespace services {

// The update popup: a title, a line under it and the buttons the update type allows.
class UpdateAppPopupView : public engine::Component {
    ENGINE_REFLECT(UpdateAppPopupView);

public:
    engine::Ref<engine::CanvasGroup> _mainCanvas;
    engine::Ref<engine::Label> _titleText;
    engine::Ref<engine::Label> _secondTitleText;
    engine::Ref<engine::Button> _updateNowButton;
    engine::Ref<engine::Button> _updateLaterButton;
    engine::Ref<engine::Button> _closeButton;
    float _tweenDuration = 0.2f;
    bool _isForce = false;

    // A copy of the popup template, hidden, at the top level of the current scene; none (logged)
    // when the template is missing or holds no view.
    static engine::Ref<UpdateAppPopupView> FromTemplate(const engine::TemplateRef& popupTemplate);

    void SetType(UpdateType type);
    void SetLocalizationTerms(const PopupLocalizationTerms& terms);
    engine::Task<> ShowPopupAsync(engine::CancellationToken token);
    engine::Task<> HidePopupAsync(engine::CancellationToken token);

private:
    void SetTexts();
    PopupLocalizationTerms _popupLocalizationTerms;
};

}  // namespace services

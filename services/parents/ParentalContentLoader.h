#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "services/parents/ForParentsData.h"
#include "services/parents/IParentalContent.h"

namespace toolkit {
class Preloader;
class WebContentRequester;
}  // namespace toolkit

namespace services {

// Brings the parents' pages their remote content: compares the metadata's hash with the one
// of the content stored, and either shows the stored content and pictures or fetches the new
// document and the pictures not yet stored, saving each; the document and its hash are stored
// once the last picture is saved.
//
// Each reply is taken only from the request that asked for it: the metadata through
// CheckContentUpdate (bound in the scene to the metadata requester), the document and the
// pictures from its own content requester, a picture only for the address it was asked from.
class ParentalContentLoader : public engine::Component {
    ENGINE_REFLECT(ParentalContentLoader);

public:
    enum class State { WaitingForMeta, FetchingContent, Loading, Done };

    engine::Ref<toolkit::WebContentRequester> _webContentRequester;
    std::vector<std::shared_ptr<IParentalContent>> _pagesContent;
    engine::Ref<toolkit::Preloader> _preloader;

    void Start() override;
    void OnDestroy() override;

    void CheckContentUpdate(const std::string& json);
    void OnContentReceived(const std::string& json);
    void OnTextureDownloaded(const std::string& url, const std::shared_ptr<engine::Texture>& texture);
    // Shows the stored content; also bound to the metadata request's failure, so the pages
    // show what was stored when the service cannot be reached.
    void LoadExistContent();

    State CurrentState() const { return state_; }
    int WebImagesCount() const { return _webImagesCount; }

private:
    void SaveUpdatedContent();
    void SetTextContent();
    void ParseImageData();
    engine::Task<> LoadLocalImages();
    engine::Task<> LoadWebImages();
    void HidePreloader();

    std::string _currentMetaMd5Hash;
    std::string _jsonData;
    std::optional<ForParentsData> _forParentsData;
    std::vector<std::shared_ptr<ImageData>> _localImages;
    std::vector<std::shared_ptr<ImageData>> _webImages;
    int _webImagesCount = 0;
    // The pictures asked for, by the full address asked.
    std::map<std::string, std::vector<std::shared_ptr<ImageData>>> requested_;
    State state_ = State::WaitingForMeta;
    bool downloading_ = false;
    engine::EventToken contentToken_ = 0;
    engine::EventToken failToken_ = 0;
    engine::EventToken pictureToken_ = 0;
};

}  // namespace services

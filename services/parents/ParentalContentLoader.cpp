/*
 * Takes a metadata reply, decides between the stored and a new content document, hands the text to
 * the pages and then supplies the pictures one by one. The state moves from WaitingForMeta through
 * FetchingContent and Loading to Done, and the handlers check it to turn away replies that come
 * out of turn. Both routes meet in SetTextContent and ParseImageData, which splits the pictures
 * into stored ones and ones to download. The count of pictures still missing decides when the new
 * document may be stored.
 */
#include "services/parents/ParentalContentLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "frame/storage/AppStorage.h"
#include "services/parents/ParentalContentCache.h"
#include "toolkit/animated/Preloader.h"
#include "toolkit/net/WebContentRequester.h"

namespace services {

using engine::Log;

ENGINE_REGISTER(ParentalContentLoader, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ParentalContentLoader") {
    t.Field("_webContentRequester", &ParentalContentLoader::_webContentRequester);
    t.Field("_pagesContent", &ParentalContentLoader::_pagesContent);
    t.Field("_preloader", &ParentalContentLoader::_preloader);
    t.Method("CheckContentUpdate", &ParentalContentLoader::CheckContentUpdate);
    t.Method("LoadExistContent", &ParentalContentLoader::LoadExistContent);
}

void ParentalContentLoader::Start() {
    if (!_webContentRequester) return;
    engine::Ref<ParentalContentLoader> self(this);
    contentToken_ = _webContentRequester->OnRequestSuccess().AddListener([self](const std::string& json) {
        if (self) self->OnContentReceived(json);
    });
    // Without the new document the stored one still stands.
    failToken_ = _webContentRequester->OnRequestFail().AddListener([self] {
        // The state check limits the fallback to a failed document request; a failure reported in
        // another state changes nothing.
        if (self && self->state_ == State::FetchingContent) self->LoadExistContent();
    });
    pictureToken_ = _webContentRequester->OnTextureRequestSuccess().AddListener(
        [self](const std::string& url, const std::shared_ptr<engine::Texture>& texture) {
            if (self) self->OnTextureDownloaded(url, texture);
        });
}

void ParentalContentLoader::OnDestroy() {
    if (!_webContentRequester) return;
    _webContentRequester->OnRequestSuccess().RemoveListener(contentToken_);
    _webContentRequester->OnRequestFail().RemoveListener(failToken_);
    _webContentRequester->OnTextureRequestSuccess().RemoveListener(pictureToken_);
}

void ParentalContentLoader::CheckContentUpdate(const std::string& json) {
    Log::Message("CheckContentUpdate");
    // Nothing sets the state back to WaitingForMeta, so one loader acts on one metadata reply at
    // most.
    if (state_ != State::WaitingForMeta) {
        Log::Warning("CheckContentUpdate: no metadata was awaited; reply ignored");
        return;
    }
    std::string error;
    auto meta = parentsdocument::ReadMeta(json, error);
    if (!meta) {
        Log::Warning("CheckContentUpdate: metadata refused: " + error);
        state_ = State::Done;
        return;
    }
    if (meta->Md5Hash == ParentalContentCache::StoredHash()) {
        LoadExistContent();
        return;
    }
    if (!_webContentRequester) {
        Log::Error("CheckContentUpdate: no content requester");
        state_ = State::Done;
        return;
    }
    // The new hash is only held in memory here. It reaches the cache together with the document,
    // so an interrupted update still differs from the stored hash next time.
    _currentMetaMd5Hash = meta->Md5Hash;
    // The domain must be set before LoadWebImages builds the picture addresses from the storage's
    // domain.
    frame::AppStorage::SetDomain(meta->Domain);
    state_ = State::FetchingContent;
    _webContentRequester->SendRequest(meta->DataPath);
}

void ParentalContentLoader::OnContentReceived(const std::string& json) {
    if (state_ != State::FetchingContent) {
        Log::Warning("OnContentReceived: no content document was awaited; reply ignored");
        return;
    }
    _jsonData = json;
    SaveUpdatedContent();
}

void ParentalContentLoader::SaveUpdatedContent() {
    Log::Message("SaveUpdatedContent");
    std::string error;
    _forParentsData = parentsdocument::ReadContent(_jsonData, error);
    if (!_forParentsData) {
        // Nothing is stored, so the next visit asks again.
        Log::Warning("SaveUpdatedContent: content document refused: " + error);
        state_ = State::Done;
        return;
    }
    state_ = State::Loading;
    // The pages get the text before any picture is loaded, so they need not wait for downloads.
    // ParseImageData must come before the next check, because it sets the count.
    SetTextContent();
    ParseImageData();
    // With nothing to download, OnTextureDownloaded would never reach its own store step, so the
    // document is stored here.
    if (_webImagesCount == 0) ParentalContentCache::StoreDocument(_jsonData, _currentMetaMd5Hash);
    // Set before the picture tasks start, because LoadLocalImages reads it at its end to tell new
    // content from stored content.
    downloading_ = true;
    engine::Forget(LoadLocalImages());
    engine::Forget(LoadWebImages());
}

void ParentalContentLoader::LoadExistContent() {
    // Besides the first visit, this admits the fallback from a failed document request. Once
    // content is loading or done, a second call would refill the lists under the running tasks.
    if (state_ != State::WaitingForMeta && state_ != State::FetchingContent) {
        Log::Warning("LoadExistContent: content is already on its way; ignored");
        return;
    }
    Log::Message("LoadExistContent");
    // Done is set first so that both early returns leave a finished state; readable stored content
    // moves it on to Loading.
    state_ = State::Done;
    auto json = ParentalContentCache::LoadDocument();
    if (!json) {
        HidePreloader();
        return;
    }
    std::string error;
    _forParentsData = parentsdocument::ReadContent(*json, error);
    if (!_forParentsData) {
        Log::Warning("LoadExistContent: stored content refused: " + error);
        HidePreloader();
        return;
    }
    state_ = State::Loading;
    SetTextContent();
    ParseImageData();
    engine::Forget(LoadLocalImages());
}

void ParentalContentLoader::SetTextContent() {
    Log::Message("===SetTextContent===");
    for (const auto& page : _pagesContent)
        if (page) page->SetPageContent(*_forParentsData);
}

void ParentalContentLoader::ParseImageData() {
    std::vector<std::shared_ptr<ImageData>> pictures{_forParentsData->HomeData};
    for (const PromoData& promo : _forParentsData->ProductsData) {
        // A button icon takes part only when the promo carries a hash for it; the home picture and
        // the attachments are taken without that test.
        if (promo.ButtonIconMd5) pictures.push_back(promo.ButtonImgData);
        pictures.insert(pictures.end(), promo.Attachments.begin(), promo.Attachments.end());
    }
    _localImages.clear();
    _webImages.clear();
    for (auto& picture : pictures)
        (ParentalContentCache::HasPicture(*picture) ? _localImages : _webImages).push_back(picture);
    // The count covers picture entries, not distinct addresses: of five entries with three stored
    // it is 2, even if both missing ones share an address.
    _webImagesCount = static_cast<int>(_webImages.size());
}

engine::Task<> ParentalContentLoader::LoadLocalImages() {
    while (!_localImages.empty()) {
        // One picture a frame spreads the loading out. The list is tested again after the wait,
        // since it may have been emptied meanwhile.
        co_await engine::NextFrame();
        if (_localImages.empty()) break;
        auto picture = _localImages.back();
        _localImages.pop_back();
        picture->SetTexture(ParentalContentCache::LoadPicture(*picture));
    }
    // New content with pictures still missing passes both branches unchanged, and
    // OnTextureDownloaded finishes the work when the last one arrives.
    if (_webImagesCount <= 0) {
        state_ = State::Done;
        HidePreloader();
    } else if (!downloading_) {
        // Stored content: a picture not stored stays empty, the spinner hides by itself.
        state_ = State::Done;
    }
}

engine::Task<> ParentalContentLoader::LoadWebImages() {
    auto localDone = [this] { return _localImages.empty(); };
    // Downloads start only after the stored pictures have all been taken from their list.
    co_await engine::WaitUntil(localDone);
    // A copy is walked because the loop pauses between frames, and a change to the member list
    // would break its iterators.
    const auto pictures = _webImages;
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        co_await engine::NextFrame();
        if (!_webContentRequester) co_return;
        const std::string url = frame::AppStorage::CdnDomain() + "/" + (*it)->ImgPath;
        auto& waiting = requested_[url];
        // The picture is entered before the download is asked for, so the reply finds it under its
        // address. The key must equal the address the requester reports back, or the reply is
        // ignored.
        waiting.push_back(*it);
        // One download for a picture the content uses twice.
        if (waiting.size() == 1) _webContentRequester->DownloadImage((*it)->ImgPath);
    }
}

void ParentalContentLoader::OnTextureDownloaded(const std::string& url, const std::shared_ptr<engine::Texture>& texture) {
    auto found = requested_.find(url);
    if (found == requested_.end() || !texture) {
        Log::Warning("OnTextureDownloaded: a picture that was not asked for; ignored");
        return;
    }
    // The waiting list is moved out and its entry erased before the work starts, so a second reply
    // for the same address is ignored and cannot lower the count twice.
    auto pictures = std::move(found->second);
    requested_.erase(found);
    for (const auto& picture : pictures) {
        // The file is saved before its hash is listed, so the list does not name a picture whose
        // save was never tried.
        ParentalContentCache::SavePicture(*picture, texture);
        ParentalContentCache::AddPictureHash(picture->Md5Hash);
        picture->SetTexture(texture);
        // Lowered once for each waiting entry: two entries sharing one address take the count from
        // 2 to 0 with a single reply.
        --_webImagesCount;
    }
    // While any picture is missing the count stays above zero and the cache keeps its earlier
    // document and hash. Pictures already saved are found by HasPicture next time and not
    // downloaded again.
    if (_webImagesCount == 0) {
        ParentalContentCache::StoreDocument(_jsonData, _currentMetaMd5Hash);
        state_ = State::Done;
        HidePreloader();
    }
}

void ParentalContentLoader::HidePreloader() {
    if (_preloader) _preloader->Hide();
}

}  // namespace services

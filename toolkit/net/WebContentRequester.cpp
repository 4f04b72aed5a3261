/*
 * Runs HTTP requests as coroutines and turns their results into events. The public starters launch
 * a task and return at once; the task sets the time-outs, awaits the answer, logs it and raises an
 * event. Text and POST requests share one success and one fail event, so a listener to both can't
 * tell from the event which request answered.
 */
#include "toolkit/net/WebContentRequester.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpAwait.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "frame/storage/AppStorage.h"

namespace toolkit {

using engine::Log;

ENGINE_REGISTER(WebContentRequester, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.WebContentRequester") {
    t.Field("_onRequestSuccess", &WebContentRequester::_onRequestSuccess);
    t.Field("_onRequestFail", &WebContentRequester::_onRequestFail);
    t.Field("_onTextureRequestSuccess", &WebContentRequester::_onTextureRequestSuccess);
    t.Method("SendRequest", &WebContentRequester::SendRequest);
    t.Method("DownloadImage", &WebContentRequester::DownloadImage);
    t.Method("SendPostRequest", &WebContentRequester::SendPostRequest);
}

namespace {

// The last segment of the address; empty when it ends with "/".
std::string LabelOf(const std::string& url) {
    // "pics/cat.png" gives "cat.png", and an address without a slash is returned whole. A query
    // after the last slash stays in the label.
    auto slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

void WebContentRequester::SendRequest(const std::string& url) { engine::Forget(GetRequest(url)); }

// The address is taken by value because the coroutine runs on after the caller's string may be
// gone.
engine::Task<> WebContentRequester::GetRequest(std::string url) {
    engine::HttpOptions options;
    options.connectTimeout = options.timeout = timeout_;
    engine::PendingHttp pending = engine::HttpAwait::Get(url, options);
    engine::HttpResult result = co_await std::move(pending.answer);

    const std::string label = LabelOf(url);
    // The failure groups differ only in the log text; listeners get the same event, without the
    // reason.
    switch (result.status) {
        case engine::HttpStatus::Success:
            Log::Message(label + ":\nReceived: " + result.body);
            Log::Message("GET response: " + result.body);
            _onRequestSuccess.Invoke(result.body);
            break;
        case engine::HttpStatus::ConnectionError:
        case engine::HttpStatus::DataProcessingError:
            Log::Error(label + ": Error: " + result.error);
            _onRequestFail.Invoke();
            break;
        case engine::HttpStatus::ProtocolError:
            Log::Error(label + ": HTTP Error: " + result.error);
            _onRequestFail.Invoke();
            break;
    }
}

void WebContentRequester::DownloadImage(const std::string& path) {
    // The slash is added here, so path should come without a leading one: "a.png" becomes the base
    // address + "/a.png".
    engine::Forget(GetTextureRequest(frame::AppStorage::CdnDomain() + "/" + path));
}

engine::Task<> WebContentRequester::GetTextureRequest(std::string url) {
    engine::HttpOptions options;
    options.connectTimeout = options.timeout = timeout_;
    engine::PendingHttp pending = engine::HttpAwait::GetImage(url, options);
    engine::HttpResult result = co_await std::move(pending.answer);

    // An answer that succeeds but carries no image counts as a failure too; the check also guards
    // the dereference below. Unlike the text requests, a failed picture raises no event.
    if (!result.Ok() || !result.image) {
        // The listener keeps its placeholder.
        Log::Error(result.error);
        co_return;
    }
    // The image is moved out of the result, so result.image must not be read after this. The
    // texture is labelled with the last segment of the address.
    auto texture = engine::Texture::FromImage(std::move(*result.image), LabelOf(url));
    Log::Message("GET Texture response: " + url);
    // Listeners get the full address, base included, not the path given to DownloadImage. It tells
    // them which of several downloads has arrived.
    _onTextureRequestSuccess.Invoke(url, texture);
}

void WebContentRequester::SendPostRequest(const std::string& path, const std::string& postData) {
    Log::Message("POST path: " + path);
    Log::Message("POST data: " + postData);
    // Here path is used as the whole address; no base is put in front, unlike in DownloadImage.
    engine::Forget(PostRequest(path, postData));
}

engine::Task<> WebContentRequester::PostRequest(std::string url, std::string postData) {
    engine::HttpOptions options;
    options.connectTimeout = options.timeout = timeout_;
    // Only the header declares JSON; postData is sent as given, so the caller must have serialised
    // it.
    options.headers = {{"Content-Type", "application/json"}};
    engine::PendingHttp pending = engine::HttpAwait::Post(url, std::move(postData), options);
    engine::HttpResult result = co_await std::move(pending.answer);

    if (!result.Ok()) {
        Log::Error(result.error);
        _onRequestFail.Invoke();
        co_return;
    }
    Log::Message("POST response: " + result.body);
    _onRequestSuccess.Invoke(result.body);
}

}  // namespace toolkit

#pragma once
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "toolkit/events/EngineEvents.h"

namespace toolkit {

// Fetches a text document or a picture, or posts a JSON body, and hands each result to the
// events wired to it. Requests are started and forgotten; results arrive on the main thread,
// in the order the requests complete. A request ends with its component: once the component
// is gone nothing is raised.
class WebContentRequester : public engine::Component {
    ENGINE_REFLECT(WebContentRequester);

public:
    // The HTTP client's own time-outs; every request carries them so none waits for ever.
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    void SendRequest(const std::string& url);
    engine::Task<> GetRequest(std::string url);
    // A picture at the content base address + "/" + path.
    void DownloadImage(const std::string& path);
    engine::Task<> GetTextureRequest(std::string url);
    void SendPostRequest(const std::string& path, const std::string& postData);
    engine::Task<> PostRequest(std::string url, std::string postData);

    StringEngineEvent& OnRequestSuccess() { return _onRequestSuccess; }
    CustomEngineEvent& OnRequestFail() { return _onRequestFail; }
    Texture2DEngineEvent& OnTextureRequestSuccess() { return _onTextureRequestSuccess; }

    // Connect and whole-request time-out of the requests started after it (tests shorten it).
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    StringEngineEvent _onRequestSuccess;
    CustomEngineEvent _onRequestFail;
    Texture2DEngineEvent _onTextureRequestSuccess;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
};

}  // namespace toolkit

/*
 * Builds the address of the parents' content document as the object starts and hands it to the web
 * requester beside it. What becomes of the answer is left to that requester.
 */
#include "services/parents/ParentalMetaRequester.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/AppInfo.h"
#include "engine/scene/Reflection.h"
#include "toolkit/net/WebContentRequester.h"
#include "toolkit/platform/Utils.h"

namespace services {

ENGINE_REGISTER(ParentalMetaRequester, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.ParentalMetaRequester") {
    t.Field("_url", &ParentalMetaRequester::_url);
    t.Field("_fileName", &ParentalMetaRequester::_fileName);
}

std::string ParentalMetaRequester::MetaUrl() const {
    // An authored address wins over the app's server; with neither, the empty result tells Start
    // to send nothing.
    std::string base = _url.empty() ? engine::AppInfo::Remote().parentsContentServer : _url;
    if (base.empty()) return {};
    // The base is joined as it stands, so it must end with its own slash: "srv/" with platform "P"
    // and file "m.json" gives "srv/P/m.json".
    return base + toolkit::Utils::GetPlatformString() + "/" + _fileName;
}

void ParentalMetaRequester::Start() {
    auto requester = object().GetComponent<toolkit::WebContentRequester>();
    const std::string url = MetaUrl();
    if (!requester || url.empty()) {
        // Without a server the pages keep their built-in texts.
        engine::Log::Message("ParentalMetaRequester: no content server");
        return;
    }
    requester->SendRequest(url);
}

}  // namespace services

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"

namespace toolkit {

// Turns a link id from a button into an address and hands it to the system: the maker's pages,
// the feedback mail, this app's store page, or an entry of the link table for the build's
// store. After an accepted request further ones are ignored for 1 s, so a double tap opens
// one page.
class LinkOpener : public engine::Component {
    ENGINE_REFLECT(LinkOpener);

public:
    // One entry of the link table: an id and its address per store.
    struct LinkDictionary {
        ENGINE_REFLECT(LinkDictionary);

        std::string _name;
        std::string LinkId;
        std::string AppleLink;
        std::string GoogleLink;
        std::string AmazonLink;

        // The link becomes the id and the address of the running platform.
        void SetLink(const std::string& link);
    };

    static constexpr float kGuardSeconds = 1.0f;
    // Where Apple's store web pages live; only those get the review action.
    static constexpr std::string_view kAppStoreHost = "apps.apple.com";

    // A guard whose routine died with a deactivation is freed, so the links work again.
    void OnEnable() override;

    void OnButtonClick(const std::string& linkId);
    engine::Routine OpenUrl(std::string linkId);
    void AddLink(const std::string& link);
    void ClearLinks();
    void GoToUrl(const std::string& url);

    // "com" for a build made for the Amazon store, else "net".
    static std::string GetDomain();
    static std::string GetAppStoreReviewUrl(const std::string& url);
    static void SetContactUsUrl(std::string& url);
    static std::string FirstLetterToUpper(std::string_view text);
    // "https://" + the maker's host + "." + GetDomain() + path; empty (logged) without a host.
    static std::string MakerPageUrl(std::string_view path);

    bool CanOpenUrl() const { return _canOpenUrl; }
    const std::vector<LinkDictionary>& Links() const { return _linkDictionaries; }

protected:
    // Starts OpenUrl on this component and remembers the routine that holds the guard.
    void StartOpenUrl(const std::string& linkId);

private:
    static void ShowNoStoreAlert();

    std::vector<LinkDictionary> _linkDictionaries;
    bool _canOpenUrl = true;
    engine::RoutineHandle guard_;
};

}  // namespace toolkit

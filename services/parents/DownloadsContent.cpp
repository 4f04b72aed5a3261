/*
 * Holds the heading, text and icon list of the downloads page, replaced as a whole by
 * SetPageContent and shortened one entry at a time by RemoveItem, which reports the key through
 * OnDelete.
 */
#include "services/parents/DownloadsContent.h"

#include <algorithm>

#include "engine/scene/Reflection.h"

namespace services {

ENGINE_REGISTER(DownloadsIcon, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.DownloadsIcon") {
    t.Field("Key", &DownloadsIcon::Key);
    t.Field("Icon", &DownloadsIcon::Icon);
}

ENGINE_REGISTER(DownloadsContent, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.DownloadsContent") {
    t.Field("Heading", &DownloadsContent::Heading);
    t.Field("Paragraph", &DownloadsContent::Paragraph);
    t.Field("DownloadsIcons", &DownloadsContent::DownloadsIcons);
}

void DownloadsContent::SetPageContent(const std::string& heading, const std::string& paragraph,
                                      std::vector<DownloadsIcon> icons) {
    Heading = heading;
    Paragraph = paragraph;
    DownloadsIcons = std::move(icons);
}

void DownloadsContent::RemoveItem(const std::string& key) {
    auto found = std::find_if(DownloadsIcons.begin(), DownloadsIcons.end(),
                              [&](const DownloadsIcon& icon) { return icon.Key == key; });
    if (found == DownloadsIcons.end()) return;
    // Erased before the event, so listeners find the list already without the entry. The key must
    // not refer to a string inside the list, because erasing would change it before Invoke.
    DownloadsIcons.erase(found);
    OnDelete.Invoke(key);
}

}  // namespace services

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "services/parents/IParentalContent.h"

namespace services {

struct DownloadsIcon {
    ENGINE_REFLECT(DownloadsIcon);

    DownloadsIcon() = default;
    DownloadsIcon(std::string key, engine::AssetRef<engine::Sprite> icon) : Key(std::move(key)), Icon(std::move(icon)) {}

    std::string Key;
    engine::AssetRef<engine::Sprite> Icon;
};

// What the downloads page lists; the remote content does not feed it.
class IDownloads {
public:
    virtual ~IDownloads() = default;
    virtual void SetPageContent(const std::string& heading, const std::string& paragraph,
                                std::vector<DownloadsIcon> icons) = 0;
    engine::Event<std::string> OnDelete;
};

class DownloadsContent : public IParentalContent, public IDownloads {
    ENGINE_REFLECT(DownloadsContent);

public:
    std::string Heading;
    std::string Paragraph;
    std::vector<DownloadsIcon> DownloadsIcons;

    void SetPageContent(const ForParentsData&) override {}
    void SetPageContent(const std::string& heading, const std::string& paragraph,
                        std::vector<DownloadsIcon> icons) override;
    // Removes the first icon of that key and tells the listeners; nothing for an unknown key.
    void RemoveItem(const std::string& key);
};

}  // namespace services

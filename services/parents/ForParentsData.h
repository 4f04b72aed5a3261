#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/parents/ImageData.h"

namespace services {

// The small document that names the current parents' content.
struct ForParentsMetaData {
    std::string Md5Hash;  // "md5"
    std::string Domain;   // "root": base address of the pictures
    std::string DataPath; // "data": address of the content document
};

struct HomepageData : ImageData {
    std::string Title;
    std::string Description;
};

struct PromoData {
    std::string Title;
    std::string Description;
    std::string ButtonUrl;
    std::string ButtonTitle;
    std::string ButtonIconPath;
    std::optional<std::string> ButtonIconMd5;  // absent: the block has a plain text button
    std::vector<std::shared_ptr<ImageData>> Attachments;
    std::shared_ptr<ImageData> ButtonImgData = std::make_shared<ImageData>("", "");

    void SetButtonImageData(const std::string& md5, const std::string& path);
};

struct DropDownData {
    std::string Question;
    std::string Answer;
};

struct ForParentsData {
    std::vector<PromoData> ProductsData;   // "cross-promotion"
    std::shared_ptr<HomepageData> HomeData = std::make_shared<HomepageData>();  // "homepage"
    std::vector<DropDownData> FaqData;     // "faq"
};

// Both documents come from a server, so each is read only when it has the expected shape;
// otherwise none, with the reason in error.
namespace parentsdocument {

// Bounds of a document the pages can show; past them it is refused whole.
constexpr std::size_t kMaxTextBytes = 2u << 20;
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxPictures = 256;
constexpr std::size_t kMaxHashLength = 128;

// "md5" a non-empty hash; "root" and "data" https addresses (plain http only to this machine).
std::optional<ForParentsMetaData> ReadMeta(std::string_view text, std::string& error);
// Every picture a path of plain segments and a hash without ","; texts are strings.
std::optional<ForParentsData> ReadContent(std::string_view text, std::string& error);
// True for an address the pictures or the document may be fetched from.
bool IsSecureAddress(std::string_view url);

}  // namespace parentsdocument

}  // namespace services

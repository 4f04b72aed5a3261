#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "services/parents/ImageData.h"

namespace services {

// What the parents' area keeps of its remote content between runs: the hash of the content
// stored completely, the hashes of the pictures saved, the content document and the pictures.
class ParentalContentCache {
public:
    static constexpr const char* kDataFile = "Data";

    static std::string StoredHash();
    static std::optional<std::string> LoadDocument();
    // The document first, then its hash, so a hash is never stored without its document.
    static void StoreDocument(const std::string& json, const std::string& hash);

    // Compared whole against each entry of the list: an empty hash is never stored.
    static bool HasPictureHash(const std::string& hash);
    static void AddPictureHash(const std::string& hash);

    // The picture's file name: its last path segment lower-cased, with a mark of its whole path
    // and hash, so two pictures of the same last segment keep files of their own.
    static std::string PictureFileName(const ImageData& picture);
    static bool HasPicture(const ImageData& picture);
    static void SavePicture(const ImageData& picture, const std::shared_ptr<engine::Texture>& texture);
    static std::shared_ptr<engine::Texture> LoadPicture(const ImageData& picture);
};

}  // namespace services

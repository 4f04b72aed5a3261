/*
 * Keeps the remote content's document, pictures and hashes in the app's storage under the parental
 * section. A picture counts as stored only when its hash is in the saved list and its file exists,
 * so a caller saves the file and then adds the hash. File names are computed anew from a picture's
 * path and hash on each call, and no table of names is kept.
 */
#include "services/parents/ParentalContentCache.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "engine/io/Files.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "frame/storage/AppStorage.h"

namespace services {

namespace {

using frame::AppPlayerPrefs;
using frame::AppSection;
using frame::AppStorage;
using frame::AppStorageKey;

constexpr std::size_t kMaxNameLength = 64;

// The 64-bit FNV-1a hash gives the same result on every run, which std::hash does not promise.
// Changing it would change the file names, and pictures already saved would no longer be found.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string ParentalContentCache::StoredHash() {
    return AppPlayerPrefs::GetString(AppSection::Parental, AppStorageKey::Meta, "");
}

std::optional<std::string> ParentalContentCache::LoadDocument() {
    return AppStorage::LoadJSON(AppSection::Parental, kDataFile);
}

void ParentalContentCache::StoreDocument(const std::string& json, const std::string& hash) {
    AppStorage::SaveJSON(AppSection::Parental, kDataFile, json);
    AppPlayerPrefs::SetString(AppSection::Parental, AppStorageKey::Meta, hash);
}

bool ParentalContentCache::HasPictureHash(const std::string& hash) {
    if (hash.empty()) return false;
    const std::string list = AppPlayerPrefs::GetString(AppSection::Parental, AppStorageKey::ImagesMd5, "");
    std::size_t start = 0;
    while (start < list.size()) {
        auto comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        // Each entry between commas is compared at its full length: in "ab,abc" the hash "abc"
        // matches the second entry, while "b" matches none.
        if (list.compare(start, comma - start, hash) == 0 && comma - start == hash.size()) return true;
        start = comma + 1;
    }
    return false;
}

void ParentalContentCache::AddPictureHash(const std::string& hash) {
    // Skipping a hash already listed keeps the list from growing when two pictures share one.
    if (hash.empty() || HasPictureHash(hash)) return;
    AppPlayerPrefs::AddString(AppSection::Parental, AppStorageKey::ImagesMd5, hash, "");
}

std::string ParentalContentCache::PictureFileName(const ImageData& picture) {
    auto slash = picture.ImgPath.find_last_of('/');
    std::string name = slash == std::string::npos ? picture.ImgPath : picture.ImgPath.substr(slash + 1);
    // The cut comes before the mark is added, so a long name never loses its mark: at most 64
    // characters plus a dash and 16 hex digits, 81 in all.
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char mark[24];
    // The line break keeps path and hash apart, so "a" with "bc" and "ab" with "c" do not feed the
    // same text to the hash.
    std::snprintf(mark, sizeof mark, "-%016llx",
                  static_cast<unsigned long long>(Fnv1a(picture.ImgPath + '\n' + picture.Md5Hash)));
    return name + mark;
}

bool ParentalContentCache::HasPicture(const ImageData& picture) {
    if (!HasPictureHash(picture.Md5Hash)) return false;
    // The list alone is not enough, since a file can be gone while its hash is still listed; such
    // a picture is then treated as not stored.
    return engine::Files::Exists(AppStorage::GetPath(AppSection::Parental, PictureFileName(picture), ".png"));
}

void ParentalContentCache::SavePicture(const ImageData& picture, const std::shared_ptr<engine::Texture>& texture) {
    AppStorage::SaveTexture2D(AppSection::Parental, PictureFileName(picture), texture);
}

std::shared_ptr<engine::Texture> ParentalContentCache::LoadPicture(const ImageData& picture) {
    return AppStorage::LoadTexture2D(AppSection::Parental, PictureFileName(picture));
}

}  // namespace services

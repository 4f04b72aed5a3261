/*
 * Turns the meta record and the content document into plain structs, or refuses them whole. Text
 * first goes through ParseObject, which bounds its size and demands a JSON object; the readers
 * then take members in turn and stop at the first fault, leaving its place and reason in error.
 * ReadMeta and ReadContent partly judge success by whether error is empty, so it must be empty
 * when it is passed in. Pictures of the home page, button icons and attachments are counted
 * together against one limit.
 */
#include "services/parents/ForParentsData.h"

#include "engine/io/Json.h"
#include "engine/io/SafePath.h"
#include "engine/net/Http.h"

namespace services {

// Writes into the ImageData the promo already holds instead of replacing it, so whoever shares
// that pointer sees the new hash and path. ButtonImgData must not be null.
void PromoData::SetButtonImageData(const std::string& md5, const std::string& path) {
    ButtonImgData->Md5Hash = md5;
    ButtonImgData->ImgPath = path;
}

namespace parentsdocument {

namespace {

using engine::Json;
using Value = engine::Json::Value;

// An absent member leaves text as it is; a member of another kind is an error.
bool ReadText(const Value& object, const char* key, std::string& text, std::string& error) {
    const Value* member = Json::Find(object, key);
    if (!member) return true;
    if (!member->is_string()) {
        error = std::string("'") + key + "': expected string, got " + Json::KindName(*member);
        return false;
    }
    text = member->get<std::string>();
    return true;
}

// Cuts the path at each slash and lets engine::SafePath judge every piece: "a/b.png" is tested as
// "a", then "b.png". A leading, trailing or doubled slash produces an empty piece, which is put to
// the same test.
bool IsPlainPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        auto segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!engine::SafePath::IsPlainFileName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// The hash is kept in a ","-separated list, so it must not hold the separator.
bool IsHash(std::string_view hash) {
    // An empty hash passes here; ReadMeta refuses one separately for its own "md5".
    if (hash.size() > kMaxHashLength) return false;
    for (char c : hash) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative there and be refused by the test for values below 0x20.
        auto u = static_cast<unsigned char>(c);
        if (c == ',' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// The hash is judged before the path, so when both are bad the error names the hash. The where
// text is the prefix that tells which entry failed.
bool CheckPicture(const std::string& md5, const std::string& path, const std::string& where, std::string& error) {
    if (!IsHash(md5)) {
        error = where + ": bad picture hash";
        return false;
    }
    if (!IsPlainPath(path)) {
        error = where + ": bad picture path";
        return false;
    }
    return true;
}

// Unlike the optional texts, "md5" and "path" are both required. The picture is filled before it
// is checked, so after a false return it may hold refused values and must be dropped.
bool ReadPicture(const Value& object, ImageData& picture, const std::string& where, std::string& error) {
    if (!object.is_object()) {
        error = where + ": expected object, got " + Json::KindName(object);
        return false;
    }
    auto md5 = Json::Get<std::string>(object, "md5");
    auto path = Json::Get<std::string>(object, "path");
    if (!md5 || !path) {
        error = where + ": " + (!md5 ? md5.error : path.error);
        return false;
    }
    picture.Md5Hash = *md5.value;
    picture.ImgPath = *path.value;
    return CheckPicture(picture.Md5Hash, picture.ImgPath, where, error);
}

// Has three outcomes: null with error untouched when the list is absent, the list when it is good,
// and a non-null pointer with error set when it has the wrong kind or too many entries. Callers
// must therefore test error before they use the pointer.
const Value* List(const Value& document, const char* key, std::string& error) {
    const Value* list = Json::Find(document, key);
    if (!list) return nullptr;
    if (!list->is_array()) error = std::string("'") + key + "': expected array, got " + Json::KindName(*list);
    else if (list->size() > kMaxEntries) error = std::string("'") + key + "': too many entries";
    return list;
}

// Fills promo in place and adds its pictures to the caller's running count: a button icon and
// three attachments add 4.
bool ReadPromo(const Value& object, PromoData& promo, const std::string& where, std::size_t& pictures,
               std::string& error) {
    if (!object.is_object()) {
        error = where + ": expected object, got " + Json::KindName(object);
        return false;
    }
    if (!ReadText(object, "title", promo.Title, error) || !ReadText(object, "description", promo.Description, error) ||
        !ReadText(object, "url", promo.ButtonUrl, error) || !ReadText(object, "button_title", promo.ButtonTitle, error) ||
        !ReadText(object, "button_icon", promo.ButtonIconPath, error)) {
        error = where + " " + error;
        return false;
    }
    // The presence of "icon_md5" decides that the button has a picture; "button_icon" must then be
    // a plain path, and ButtonIconMd5 stays unset otherwise.
    if (const Value* md5 = Json::Find(object, "icon_md5")) {
        if (!md5->is_string()) {
            error = where + " 'icon_md5': expected string";
            return false;
        }
        promo.ButtonIconMd5 = md5->get<std::string>();
        if (!CheckPicture(*promo.ButtonIconMd5, promo.ButtonIconPath, where + " button icon", error)) return false;
        promo.SetButtonImageData(*promo.ButtonIconMd5, promo.ButtonIconPath);
        ++pictures;
    }
    // A string of its own keeps the test for a failed List apart from whatever error already
    // holds.
    std::string listError;
    const Value* attachments = List(object, "attachments", listError);
    if (!listError.empty()) {
        error = where + " " + listError;
        return false;
    }
    if (!attachments) return true;
    for (std::size_t i = 0; i < attachments->size(); ++i) {
        auto picture = std::make_shared<ImageData>();
        if (!ReadPicture((*attachments)[i], *picture, where + " attachment " + std::to_string(i), error)) return false;
        promo.Attachments.push_back(std::move(picture));
    }
    pictures += attachments->size();
    return true;
}

std::optional<Value> ParseObject(std::string_view text, std::string& error) {
    // Tested before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxTextBytes) {
        error = "document too large";
        return std::nullopt;
    }
    auto parsed = Json::Parse(text);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    if (!parsed.value->is_object()) {
        error = std::string("expected object, got ") + Json::KindName(*parsed.value);
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

}  // namespace

bool IsSecureAddress(std::string_view url) { return engine::Http::IsHttpsOrLoopback(url); }

std::optional<ForParentsMetaData> ReadMeta(std::string_view text, std::string& error) {
    auto document = ParseObject(text, error);
    if (!document) return std::nullopt;
    auto md5 = Json::Get<std::string>(*document, "md5");
    auto root = Json::Get<std::string>(*document, "root");
    auto data = Json::Get<std::string>(*document, "data");
    // Reports the first member that failed, in the order md5, root, data.
    for (auto* read : {&md5, &root, &data}) {
        if (!*read) {
            error = read->error;
            return std::nullopt;
        }
    }
    // The values follow the field order of ForParentsMetaData. All three are strings, so a swap
    // would still compile.
    ForParentsMetaData meta{*md5.value, *root.value, *data.value};
    // The chain uses error as its result: the first failing test writes it, and the check after
    // the chain turns that into a refusal.
    if (meta.Md5Hash.empty() || !IsHash(meta.Md5Hash)) error = "'md5': bad hash";
    else if (!IsSecureAddress(meta.Domain)) error = "'root': not an https address";
    else if (!IsSecureAddress(meta.DataPath)) error = "'data': not an https address";
    if (!error.empty()) return std::nullopt;
    return meta;
}

// The home page is required, while the other two lists may be absent and then leave their vectors
// empty. Everything is gathered in a local, so a refusal at any point hands out nothing half-read.
std::optional<ForParentsData> ReadContent(std::string_view text, std::string& error) {
    auto document = ParseObject(text, error);
    if (!document) return std::nullopt;
    ForParentsData data;

    const Value* home = Json::Find(*document, "homepage");
    if (!home) {
        error = "'homepage': missing";
        return std::nullopt;
    }
    if (!ReadPicture(*home, *data.HomeData, "homepage", error) ||
        !ReadText(*home, "title", data.HomeData->Title, error) ||
        !ReadText(*home, "description", data.HomeData->Description, error))
        return std::nullopt;

    // Starts at one for the home picture just read, which leaves room for 255 icons and
    // attachments under the limit of 256.
    std::size_t pictures = 1;
    const Value* promos = List(*document, "cross-promotion", error);
    if (!error.empty()) return std::nullopt;
    if (promos) {
        // List has already capped the size at kMaxEntries, so the document cannot make this
        // allocation grow without bound.
        data.ProductsData.resize(promos->size());
        for (std::size_t i = 0; i < promos->size(); ++i)
            if (!ReadPromo((*promos)[i], data.ProductsData[i], "promo " + std::to_string(i), pictures, error))
                return std::nullopt;
    }
    // A total is needed besides the cap on each list, because two promos with 200 attachments each
    // pass List but make 401 pictures with the home page.
    if (pictures > kMaxPictures) {
        error = "too many pictures";
        return std::nullopt;
    }

    const Value* faq = List(*document, "faq", error);
    if (!error.empty()) return std::nullopt;
    if (faq) {
        data.FaqData.resize(faq->size());
        for (std::size_t i = 0; i < faq->size(); ++i) {
            const Value& entry = (*faq)[i];
            if (!entry.is_object()) {
                error = "question " + std::to_string(i) + ": expected object, got " + Json::KindName(entry);
                return std::nullopt;
            }
            if (!ReadText(entry, "question", data.FaqData[i].Question, error) ||
                !ReadText(entry, "answer", data.FaqData[i].Answer, error)) {
                error = "question " + std::to_string(i) + " " + error;
                return std::nullopt;
            }
        }
    }
    return data;
}

}  // namespace parentsdocument

}  // namespace services

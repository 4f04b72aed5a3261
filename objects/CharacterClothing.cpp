/*
 * Turns a garment's name and a cast member into a skin texture path, and makes copies of the
 * garment's hat and mask. GetTexture builds the path with SkinPath, then checks that an asset
 * exists there before it falls back.
 */
#include "objects/CharacterClothing.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(CharacterClothing, "Sandbox.Gameplay.Characters.CharacterClothing") {
    t.Field("_typeClothes", &CharacterClothing::_typeClothes);
    t.Field("_nameClothing", &CharacterClothing::_nameClothing);
    t.Field("_hat", &CharacterClothing::_hat);
    t.Field("_mask", &CharacterClothing::_mask);
}

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string CharacterClothing::SkinPath(const std::string& nameClothing, TypeCharacter type) {
    if (nameClothing == "default") return kDefaultSkin;
    // The later cast members share the first one's skins.
    TypeCharacter folder = type >= TypeCharacter::Wenda ? TypeCharacter::Standart : type;
    std::string folderName(TypeCharacterName(folder));
    // Outside the Standart folder, a garment whose name contains the folder name in lower case
    // gets " 1" at the end: in a folder named Mirsel, "mirsel-coat" becomes
    // "CharacterSkins/Mirsel/mirsel-coat 1".
    bool ownCut = folder != TypeCharacter::Standart && nameClothing.find(Lower(folderName)) != std::string::npos;
    return std::string(kSkinRoot) + folderName + "/" + nameClothing + (ownCut ? " 1" : "");
}

std::optional<std::string> CharacterClothing::GetTexture(TypeCharacter type) const {
    std::string path = SkinPath(_nameClothing, type);
    if (engine::Assets::Exists(path)) return path;
    if (engine::Assets::Exists(kDefaultSkin)) return std::string(kDefaultSkin);
    engine::Log::Error("The requested texture was not found along the path: " + path);
    return std::nullopt;
}

engine::Object CharacterClothing::GetHat() const {
    return _hat.IsSet() ? _hat.Instantiate(engine::Vector3{0, 0, 0}) : engine::Object{};
}

engine::Object CharacterClothing::GetMask() const {
    return _mask.IsSet() ? _mask.Instantiate(engine::Vector3{0, 0, 0}) : engine::Object{};
}

}  // namespace objects

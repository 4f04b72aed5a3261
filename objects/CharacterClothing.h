#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/TypeCharacter.h"

namespace objects {

enum class TypeClothes { Jumpsuit = 0, Dress = 1 };

// One garment a character can put on: its cut, the name of its skin texture and the hat and
// mask that come with it.
class CharacterClothing : public engine::DataAsset {
    ENGINE_REFLECT(CharacterClothing);

public:
    static constexpr const char* kSkinRoot = "CharacterSkins/";
    static constexpr const char* kDefaultSkin = "CharacterSkins/default";

    TypeClothes GetTypeClothes() const { return _typeClothes; }
    const std::string& NameClothing() const { return _nameClothing; }
    // Where the skin texture of this garment for that cast member lives.
    static std::string SkinPath(const std::string& nameClothing, TypeCharacter type);
    // The skin texture's path when a picture is there; a missing one falls back to the default
    // skin without a word, and none is left only when even that is missing.
    std::optional<std::string> GetTexture(TypeCharacter type) const;
    // Fresh copies at the world origin; none when the garment has none.
    engine::Object GetHat() const;
    engine::Object GetMask() const;

    TypeClothes _typeClothes = TypeClothes::Jumpsuit;
    std::string _nameClothing;
    engine::TemplateRef _hat;
    engine::TemplateRef _mask;
};

}  // namespace objects

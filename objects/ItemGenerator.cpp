/*
 * Passes requests to remake an item to the IGenerator on the same object and initializes items
 * added to the slot.
 */
#include "objects/ItemGenerator.h"

#include "engine/scene/Reflection.h"
#include "objects/IGenerator.h"
#include "objects/Item.h"

namespace objects {

ENGINE_REGISTER(ItemGenerator, "Sandbox.Gameplay.Items.ItemGenerator") {}

void ItemGenerator::Initialize(engine::Ref<world::Level> level, int id) {
    _level = level;
    _id = id;
}

engine::Ref<Item> ItemGenerator::ForcedGenerate(const ItemGenerateParams& params) {
    // Looked up on each call, so no reference to the generator is kept here.
    auto generator = object().GetComponent<IGenerator>();
    return generator ? generator->ForcedGenerate(params) : engine::Ref<Item>{};
}

void ItemGenerator::AddGeneratedItem(engine::Ref<Item> item, const ItemGenerateParams&) {
    if (item) item->Initialize(true);
}

}  // namespace objects

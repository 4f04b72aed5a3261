/*
 * Rebuilds an item's per-character preference list from fixed letter tables. The two entry points
 * pick a row, one by flavour and cup id, the other by dish status, and pass it to a shared helper
 * that empties the list and refills it column by column. Bad input returns false before the list
 * is touched.
 */
#include "rooms/kitchen/LikeTables.h"

#include <array>

#include "objects/ItemStatusForCharacters.h"

namespace kitchen {

namespace {

using objects::TypeCharacter;
using objects::TypePreferredItem;

// The order here gives each letter its owner: letter i of a row belongs to character i. A change
// of order or length needs the same change in the row strings, as Apply reads one letter per
// column without checking the row's length.
constexpr std::array<TypeCharacter, 11> kColumns = {
    TypeCharacter::Wenda, TypeCharacter::Orvin,  TypeCharacter::Fennet, TypeCharacter::Duko,
    TypeCharacter::Gilla, TypeCharacter::Pirra,  TypeCharacter::Tuppel, TypeCharacter::Mirsel,
    TypeCharacter::Varri, TypeCharacter::Kesso,  TypeCharacter::Yarlo};

// N none, L like, D dislike, one letter a column.
using Row = const char*;

// Flavour (choco, strawberry, vanilla) by cup id 1 to 5.
constexpr Row kCocktailRows[3][5] = {
    {"LLLDNNLNNDN", "LDNLLNDNLLD", "LLLDNLNLDDD", "LNDNLNLDLLD", "DLLNDNLLNDD"},
    {"LDNNLNNLLNL", "NLLDLDLNNNL", "LDDLDLDNLLL", "DLNDLNNDLNN", "NDLNNLLLDLN"},
    {"NNLNNLLDNLN", "LLNDLNNLLDN", "DNDNLLLLDLN", "DNDNLLLLDLN", "LLNLLNDDLNN"},
};
constexpr Row kDirty = "NNNDDDNDDND";
constexpr Row kClean = "NNNLLLNLLNL";

void Apply(objects::ItemStatusForCharacters& statuses, Row row) {
    statuses._statusForCharacters.clear();
    for (size_t i = 0; i < kColumns.size(); ++i) {
        objects::StatusForCharacter entry;
        entry.typeCharacter = kColumns[i];
        entry.typePreferredItem = row[i] == 'L'   ? TypePreferredItem::Like
                                  : row[i] == 'D' ? TypePreferredItem::Dislike
                                                  : TypePreferredItem::None;
        statuses._statusForCharacters.push_back(entry);
    }
}

}  // namespace

bool LikeTables::ApplyCocktail(engine::Ref<objects::ItemStatusForCharacters> statuses, int id, TypeCocktail typeCocktail) {
    int flavour = static_cast<int>(typeCocktail);
    if (!statuses || flavour < 1 || flavour > 3 || id < 1 || id > 5) return false;
    // Flavour 2 with cup 3 reads kCocktailRows[1][2], "LDDLDLDNLLL": Wenda likes it, Orvin
    // dislikes it.
    Apply(*statuses, kCocktailRows[flavour - 1][id - 1]);
    return true;
}

bool LikeTables::ApplyDish(engine::Ref<objects::ItemStatusForCharacters> statuses, objects::TypeSpetialItemStatus status) {
    if (!statuses) return false;
    if (status == objects::TypeSpetialItemStatus::Spetial) Apply(*statuses, kDirty);
    else if (status == objects::TypeSpetialItemStatus::Standart) Apply(*statuses, kClean);
    else return false;
    return true;
}

}  // namespace kitchen

/*
 * Finds the shelf's button and featured texts for the current language. The three getters differ
 * only in the column they pass to Column, which reads the table asset anew on each call.
 */
#include "services/moreapps/ShelfLocals.h"

#include "engine/locale/Localization.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"

namespace services {

namespace {

// The column is a pointer to a Row member. A row for the current code with a filled cell wins at
// once; if that cell is empty, the search runs on and the en row's text is returned. The built-in
// English word serves when the table or its en row is absent.
std::string Column(std::string ShelfLocals::Row::*column, const char* english) {
    auto table = engine::Assets::Load<ShelfLocals>(ShelfLocals::kAssetPath);
    if (!table) return english;
    const std::string code = engine::Localization::CurrentCode();
    std::string fallback = english;
    for (const auto& row : table->rows) {
        if (row.code == code && !(row.*column).empty()) return row.*column;
        if (row.code == "en") fallback = row.*column;
    }
    return fallback;
}

}  // namespace

std::string ShelfLocals::GetDefaultLanguageOpen() { return Column(&Row::open, "Open"); }
std::string ShelfLocals::GetDefaultLanguageGetNow() { return Column(&Row::getNow, "Get now"); }
std::string ShelfLocals::GetDefaultLanguageFeatured() { return Column(&Row::featured, "Featured"); }

ENGINE_REGISTER(ShelfLocals::Row, "Services.ShelfLocals.Row") {
    t.Field("code", &ShelfLocals::Row::code);
    t.Field("open", &ShelfLocals::Row::open);
    t.Field("getNow", &ShelfLocals::Row::getNow);
    t.Field("featured", &ShelfLocals::Row::featured);
}

ENGINE_REGISTER(ShelfLocals, "Services.ShelfLocals") { t.Field("rows", &ShelfLocals::rows); }

}  // namespace services

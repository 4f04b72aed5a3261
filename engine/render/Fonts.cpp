/*
 * Holds one table of font names, their files and the font chosen for each language, filled with
 * the built-in families on first use. Lookups only read this table: they do not check that a file
 * exists or that a language's font is registered, which leaves fallbacks to the caller. An engine
 * reset puts the built-in table back, dropping registrations and language choices.
 */
#include "engine/render/Fonts.h"

#include <map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Face {
    std::filesystem::path regular, bold;
};

struct FontTable {
    std::map<std::string, Face, std::less<>> faces;
    std::map<std::string, std::string, std::less<>> languages;
    std::string language = "en";
};

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

FontTable BuiltIn() {
    FontTable t;
    t.faces["DejaVuSans"] = {kDejaVu / "DejaVuSans.ttf", kDejaVu / "DejaVuSans-Bold.ttf"};
    t.faces["DejaVuSansCondensed"] = {kDejaVu / "DejaVuSansCondensed.ttf", kDejaVu / "DejaVuSansCondensed-Bold.ttf"};
    t.faces["DejaVuSerif"] = {kDejaVu / "DejaVuSerif.ttf", kDejaVu / "DejaVuSerif-Bold.ttf"};
    t.faces["DejaVuSansMono"] = {kDejaVu / "DejaVuSansMono.ttf", kDejaVu / "DejaVuSansMono-Bold.ttf"};
    return t;
}

FontTable& T() {
    static FontTable t = BuiltIn();
    return t;
}

// Runs during static initialisation, so the reset hook is in place without a call from elsewhere.
const bool g_reset = [] {
    Engine::AddResetHook([] { Fonts::Reset(); });
    return true;
}();

}  // namespace

void Fonts::Register(std::string_view name, std::filesystem::path regular, std::filesystem::path bold) {
    // A second registration under the same name replaces both files, so leaving out bold also
    // drops an earlier bold file.
    T().faces[std::string(name)] = {std::move(regular), std::move(bold)};
}

bool Fonts::IsRegistered(std::string_view name) { return T().faces.find(name) != T().faces.end(); }

std::filesystem::path Fonts::FileOf(std::string_view name, bool bold) {
    auto it = T().faces.find(name);
    if (it == T().faces.end()) return {};
    // Can be empty for a registered name too, when bold is asked for and none was given.
    return bold ? it->second.bold : it->second.regular;
}

void Fonts::SetForLanguage(std::string_view language, std::string_view fontName) {
    T().languages[std::string(language)] = std::string(fontName);
}

std::string Fonts::ForLanguage(std::string_view language) {
    auto it = T().languages.find(language);
    return it == T().languages.end() ? std::string(kDefault) : it->second;
}

void Fonts::SetLanguage(std::string_view language) { T().language = std::string(language); }
const std::string& Fonts::Language() { return T().language; }

void Fonts::Reset() { T() = BuiltIn(); }

}  // namespace engine

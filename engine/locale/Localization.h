#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Language.h"

namespace engine {

// The game's languages and their texts.
//
// Data, under the assets folder:
//   localization/languages.json     {"languages": [{"name": "English", "code": "en"}, ...]}
//                                   the enabled languages, in the order menus list them
//   localization/<Name>/<any>.json  {"term": "text", ...} every .json file of a language's
//                                   folder is one table of its terms, read in name order
// A term missing from the current language, or a language without files, reads as English.
//
// The current language is process state and starts as English; the game picks one at launch.
// Lookups may come from any thread; SetCurrent and LanguageChanged belong to the main thread.
class Localization {
public:
    static constexpr std::string_view kFallbackLanguage = "English";
    static constexpr std::string_view kAppNameTerm = "app-name";

    // Where the data lives; the assets folder's "localization" unless set (tests).
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();
    // Reads the language list again and forgets every loaded term; false when the list is
    // missing or broken (English alone is carried then).
    static bool Load();

    static std::vector<Language> Languages();
    static std::vector<std::string> LanguageNames();
    static bool HasLanguage(std::string_view name);
    static std::string CodeOf(std::string_view name);           // "" when not carried
    static std::string LanguageOfCode(std::string_view code);   // "" when not carried

    static std::string Current();
    static std::string CurrentCode();
    // False, with a warning, for a name the data does not carry; the language stays.
    // LanguageChanged fires when the language really changes.
    static bool SetCurrent(std::string_view name);
    static Event<const std::string&>& LanguageChanged();

    // The text of term in the current language, else in English, else empty (a missing term
    // is logged once). Font terms are terms too: their text is a font name.
    static std::string Get(std::string_view term);
    static std::optional<std::string> Find(std::string_view term);
    // One language's own text, without falling back.
    static std::optional<std::string> FindIn(std::string_view language, std::string_view term);
    // The app's name for a language code (empty: the current language): its "app-name" term,
    // else the English one, else the product name of the app's identity.
    static std::string AppName(std::string_view code = {});

    // "localization/<language>/<file>" (relative to the assets folder) when that resource
    // exists, with or without an extension, else "localization/English/<file>". An empty
    // language means the current one. Empty when file or language would leave the folder.
    static std::string ResourcePath(std::string_view file, std::string_view language = {});

    // The installed interface culture: the override when set, else the session's locale.
    static Culture InstalledCulture();
    // A tag or POSIX locale name standing in for the session's locale (tests, the device
    // profile); none goes back to the environment.
    static void SetSystemLocale(std::optional<std::string> tag);
    // The device's language as a name: "Russian", "Chinese (Traditional)", "SerboCroatian";
    // "Unknown" for the C/POSIX locale, for no locale and for languages without a name.
    static std::string DeviceLanguage();

    // Back to the start: English, the assets folder read again on next use, no overrides, no handlers.
    static void Reset();
};

}  // namespace engine

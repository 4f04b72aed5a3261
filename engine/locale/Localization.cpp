/*
 * Keeps the language list, the current language and the loaded terms in one process-wide state,
 * and answers text lookups from it. The list and each language's terms are read from JSON on first
 * use and cached until Load, SetFolder or Reset drops them. A lookup tries the current language
 * and then English. Helpers whose names end in Locked expect the caller to hold the state's mutex,
 * while the public methods take it themselves, so code that already holds it must call the
 * helpers.
 */
#include "engine/locale/Localization.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SafePath.h"
#include "engine/io/SystemLocale.h"
#include "engine/io/TextAssets.h"

#include <map>
#include <mutex>
#include <set>

namespace engine {
namespace {

using Terms = std::map<std::string, std::string, std::less<>>;

// The mutex guards the data fields. The event is handed out by LanguageChanged and invoked by
// SetCurrent without it, which is why those two belong to one thread.
struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
    bool languagesLoaded = false;
    std::vector<Language> languages;
    std::string current{Localization::kFallbackLanguage};
    std::optional<std::string> systemLocale;
    // The transparent comparator std::less<> lets a string_view be looked up without building a
    // string first.
    std::map<std::string, Terms, std::less<>> terms;  // per language, read on first use
    std::set<std::string, std::less<>> reportedMissing;
    Event<const std::string&> changed;
};

State& S() {
    static State state;
    return state;
}

// Worked out on each call, so without an override it follows TextAssets::SetRoot; data already
// cached stays until it is dropped. This takes the TextAssets mutex while ours is held, which
// cannot deadlock because TextAssets never calls back into this class.
std::filesystem::path FolderLocked(State& s) {
    return s.folder ? *s.folder : TextAssets::Root() / "localization";
}

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out.append(text).append("'");
    return out;
}

// All or nothing: one bad entry discards the whole list. The result then holds English alone, so
// callers get a usable list whatever happens, and ok tells the two cases apart.
std::vector<Language> ReadLanguages(const std::filesystem::path& file, bool& ok) {
    ok = false;
    std::vector<Language> fallback{{std::string(Localization::kFallbackLanguage), "en"}};
    auto fail = [&](std::string_view why) {
        std::string line = "Language list ";
        line.append(Quoted(file.string())).append(" not loaded: ").append(why);
        Log::Error(line);
        return fallback;
    };
    if (!Files::Exists(file)) return fail("no such file");
    auto text = Files::ReadText(file);
    if (!text) return fail("unreadable");
    auto parsed = Json::Parse(*text);
    if (!parsed) return fail(parsed.error);
    const Json::Value* list = Json::Find(*parsed.value, "languages");
    if (!parsed.value->is_object()) return fail(std::string("expected object, got ") + Json::KindName(*parsed.value));
    if (!list) return fail("'languages': missing");
    if (!list->is_array()) return fail("'languages': expected array");
    std::vector<Language> languages;
    for (const auto& entry : *list) {
        auto name = Json::Get<std::string>(entry, "name");
        auto code = Json::Get<std::string>(entry, "code");
        if (!name || !code) return fail(name ? code.error : name.error);
        // The name becomes a folder under the localization data, so it must be a single path
        // component.
        if (name.value->empty() || !SafePath::IsPlainFileName(*name.value)) return fail("a language name is not a folder name");
        // Names must be unique because they are the key to a language. Codes are not checked for
        // repeats; LanguageOfCode answers with the first match.
        for (const auto& known : languages)
            if (known.name == *name.value) return fail("language " + Quoted(known.name) + " is listed twice");
        languages.push_back({*name.value, *code.value});
    }
    if (languages.empty()) return fail("no languages");
    ok = true;
    return languages;
}

void EnsureLanguagesLocked(State& s) {
    if (s.languagesLoaded) return;
    bool ok = false;
    s.languages = ReadLanguages(FolderLocked(s) / "languages.json", ok);
    // Set after a failed read as well, so a broken list is read and logged once rather than on
    // each call.
    s.languagesLoaded = true;
}

// Every .json of the language's folder, in name order; the first file to define a term keeps it.
Terms ReadTerms(const std::filesystem::path& folder, std::string_view language) {
    Terms terms;
    // A language name that would lead outside the folder gives an empty table, not an error.
    auto dir = SafePath::Join(folder, language);
    if (!dir) return terms;
    for (const auto& name : Files::List(*dir)) {
        if (!name.ends_with(".json")) continue;
        auto path = *dir / name;
        auto text = Files::ReadText(path);
        // An unreadable file is turned into a failed parse result, so both failures share the
        // report below.
        auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{std::nullopt, "unreadable"};
        if (!parsed || !parsed.value->is_object()) {
            std::string line = "Terms file ";
            line.append(Quoted(path.string())).append(" skipped: ").append(parsed ? "expected an object" : parsed.error);
            Log::Error(line);
            // One broken file costs only its own terms; the remaining files are still read.
            continue;
        }
        for (const auto& [term, value] : parsed.value->items()) {
            if (!value.is_string()) {
                Log::Warning("Term " + Quoted(term) + " of " + Quoted(path.string()) + " is not text; skipped");
                continue;
            }
            // emplace leaves an existing entry alone: if a.json and b.json both define "play", the
            // text from a.json stays.
            if (!terms.emplace(term, value.get<std::string>()).second)
                Log::Warning("Term " + Quoted(term) + " of " + Quoted(path.string()) + " is defined twice; the first stays");
        }
    }
    return terms;
}

// An empty table is cached too, so a language without files is not searched for again at each
// lookup. Adding other languages to the map does not move this table, but clearing the map
// destroys it, so the reference must not outlive the lock.
const Terms& TermsLocked(State& s, std::string_view language) {
    auto it = s.terms.find(language);
    if (it == s.terms.end()) it = s.terms.emplace(std::string(language), ReadTerms(FolderLocked(s), language)).first;
    return it->second;
}

// Returns a copy, since the table may be dropped as soon as the caller releases the mutex.
std::optional<std::string> FindInLocked(State& s, std::string_view language, std::string_view term) {
    const auto& terms = TermsLocked(s, language);
    if (auto it = terms.find(term); it != terms.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> FindLocked(State& s, std::string_view term) {
    if (term.empty()) return std::nullopt;
    if (auto text = FindInLocked(s, s.current, term)) return text;
    // Skipped when English is current, because that table has just been searched.
    if (s.current != Localization::kFallbackLanguage)
        if (auto text = FindInLocked(s, Localization::kFallbackLanguage, term)) return text;
    return std::nullopt;
}

// The comma expression exists for its side effect: the hook is registered during static
// initialisation, and the constant merely gives the call a place to run.
const bool kResetRegistered = (Engine::AddResetHook([] { Localization::Reset(); }), true);

}  // namespace

// Only marks the cached data as stale; the new folder is read at the next lookup. The current
// language is left as it is.
void Localization::SetFolder(std::filesystem::path folder) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
    s.languagesLoaded = false;
    s.terms.clear();
}

std::filesystem::path Localization::Folder() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return FolderLocked(s);
}

// Unlike EnsureLanguagesLocked this reads at once, even if a list is already held. Clearing
// reportedMissing lets a term that is still missing be logged again.
bool Localization::Load() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    bool ok = false;
    s.languages = ReadLanguages(FolderLocked(s) / "languages.json", ok);
    s.languagesLoaded = true;
    s.terms.clear();
    s.reportedMissing.clear();
    return ok;
}

// Hands out a copy, so the lookups below can walk it without the lock. They must not hold the
// mutex when they call this, as std::mutex is not recursive.
std::vector<Language> Localization::Languages() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLanguagesLocked(s);
    return s.languages;
}

std::vector<std::string> Localization::LanguageNames() {
    std::vector<std::string> names;
    // Moving the name out is fine here because the list is this call's own copy; CodeOf and
    // LanguageOfCode do the same.
    for (auto& language : Languages()) names.push_back(std::move(language.name));
    return names;
}

bool Localization::HasLanguage(std::string_view name) {
    for (const auto& language : Languages())
        if (language.name == name) return true;
    return false;
}

std::string Localization::CodeOf(std::string_view name) {
    for (auto& language : Languages())
        if (language.name == name) return std::move(language.code);
    return {};
}

std::string Localization::LanguageOfCode(std::string_view code) {
    for (auto& language : Languages())
        if (language.code == code) return std::move(language.name);
    return {};
}

std::string Localization::Current() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.current;
}

std::string Localization::CurrentCode() { return CodeOf(Current()); }

bool Localization::SetCurrent(std::string_view name) {
    auto& s = S();
    {
        // The inner block ends the lock before the event fires. Handlers are likely to call Get or
        // Current, which would deadlock on a mutex still held here.
        std::lock_guard lock(s.mutex);
        EnsureLanguagesLocked(s);
        bool carried = false;
        for (const auto& language : s.languages) carried = carried || language.name == name;
        if (!carried) {
            Log::Warning("Language " + Quoted(name) + " is not in the localization data; keeping " + Quoted(s.current));
            return false;
        }
        // Choosing the language already in use succeeds without firing the event.
        if (s.current == name) return true;
        s.current = std::string(name);
    }
    Log::Message("Language set to " + Quoted(name));
    // Handlers receive this local string rather than s.current, which may only be read under the
    // lock.
    std::string changedTo(name);
    s.changed.Invoke(changedTo);
    return true;
}

Event<const std::string&>& Localization::LanguageChanged() { return S().changed; }

std::optional<std::string> Localization::Find(std::string_view term) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return FindLocked(s, term);
}

std::string Localization::Get(std::string_view term) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (auto text = FindLocked(s, term)) return std::move(*text);
    // The set is keyed by the term alone, so a term reported under one language is not reported
    // again after a switch to another.
    if (!term.empty() && s.reportedMissing.emplace(term).second)
        Log::Warning("No text for the term " + Quoted(term) + " in " + Quoted(s.current) + " or English");
    return {};
}

std::optional<std::string> Localization::FindIn(std::string_view language, std::string_view term) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return FindInLocked(s, language, term);
}

std::string Localization::AppName(std::string_view code) {
    // A code that is not carried gives an empty name here and goes straight on to the English
    // term. FindIn is used instead of Get so that a missing app name logs no warning.
    std::string language = code.empty() ? Current() : LanguageOfCode(code);
    if (!language.empty())
        if (auto name = FindIn(language, kAppNameTerm)) return std::move(*name);
    if (auto name = FindIn(kFallbackLanguage, kAppNameTerm)) return std::move(*name);
    return AppInfo::ProductName();
}

std::string Localization::ResourcePath(std::string_view file, std::string_view language) {
    std::string chosen = language.empty() ? Current() : std::string(language);
    auto folder = Folder();
    // Answers two questions: the return value says whether the resource exists, and valid says
    // whether language and file stay inside the folder.
    auto exists = [&](std::string_view lang, bool& valid) {
        valid = SafePath::IsPlainFileName(lang);
        auto path = valid ? SafePath::Join(folder / std::string(lang), file) : std::nullopt;
        valid = valid && path.has_value();
        if (!valid) return false;
        std::error_code ec;
        if (std::filesystem::is_regular_file(*path, ec)) return true;
        // Resources are named without their extension.
        auto stem = path->filename().string();
        // Matches a name given without extension: "title" finds "title.ttf". Only the last
        // extension is dropped, so "title.bold.ttf" needs "title.bold".
        for (const auto& name : Files::List(path->parent_path()))
            if (std::filesystem::path(name).stem() == stem) return true;
        return false;
    };
    auto pathOf = [&](std::string_view lang) {
        std::string out = "localization/";
        out.append(lang).append("/").append(file);
        return out;
    };
    bool valid = false;
    if (exists(chosen, valid)) return pathOf(chosen);
    bool fallbackValid = false;
    // Only validity matters here, so the return value is ignored: the English path is given even
    // when no such file exists. A file such as "../x" is not valid and yields an empty string.
    exists(kFallbackLanguage, fallbackValid);
    return fallbackValid ? pathOf(kFallbackLanguage) : std::string();
}

Culture Localization::InstalledCulture() {
    std::optional<std::string> tag;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Copied out so that the environment is read and the tag parsed without holding the lock.
        tag = s.systemLocale;
    }
    return Culture::FromTag(tag ? *tag : SystemLocale::Tag());
}

void Localization::SetSystemLocale(std::optional<std::string> tag) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.systemLocale = std::move(tag);
}

// With the override "sr_RS@latin" the tag is "sr-Latn-RS" and the name "Serbian".
std::string Localization::DeviceLanguage() { return LanguageNameOf(InstalledCulture()); }

// Nothing is read here; the list and terms load again on next use. Handlers are dropped as well,
// so whoever needs language changes must subscribe again afterwards.
void Localization::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.folder.reset();
    s.languagesLoaded = false;
    s.languages.clear();
    s.terms.clear();
    s.reportedMissing.clear();
    s.current = std::string(kFallbackLanguage);
    s.systemLocale.reset();
    s.changed.Clear();
}

}  // namespace engine

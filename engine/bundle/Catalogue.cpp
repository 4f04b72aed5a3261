/*
 * Runs asynchronous asset loads out of a table of generation-checked slots. Start files a request
 * and queues its id; ProcessPending, hooked to the early update, or CompleteNow then hands it to
 * Resolve, which turns the key into a path and calls the typed resolver. Resolve ends in Finish,
 * directly or through Fail, which sets the status, runs the callbacks and completes the task. The
 * look-ups by id go through Get, so an id whose load is gone reads as empty instead of reaching a
 * later load in the same slot.
 */
#include "engine/bundle/Catalogue.h"

#include <filesystem>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/bundle/BundlePath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {
namespace {

using detail::catalogue::LoadId;
using detail::catalogue::Resolver;

constexpr const char* kGameDocument = "catalogue.json";

struct Load {
    LoadId id;
    std::int64_t frame = 0;  // the frame it was asked for in
    std::string key;
    AssetKind kind = AssetKind::Asset;
    Resolver resolve = nullptr;
    LoadStatus status = LoadStatus::None;
    std::shared_ptr<void> result;
    std::string error;
    TaskCompletionSource<> done;
    std::vector<std::function<void()>> callbacks;
};

// The generation starts at 1 because Get takes 0 as no load. It goes up when a load leaves the
// slot: an id {3, 1} stops matching once slot 3 is at generation 2.
struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<Load> load;
};

struct CatalogueState {
    std::vector<Slot> slots;
    std::vector<LoadId> pending;  // in request order
    // The game's document, read on first use for the assets folder it was read from.
    std::optional<CatalogueDocument> game;
    std::optional<std::string> gameRoot;
    std::vector<std::pair<std::string, CatalogueDocument>> bundles;  // in load order
    std::set<std::string> failing;
    // The last frame that ended, and the clock then: code run between two frames belongs to
    // the frame that just ended.
    std::int64_t lastEnded = -1;
    double lastEndedClock = 0;
};

CatalogueState& C() {
    static CatalogueState state;
    return state;
}

// The load sits on the heap, so the pointer survives growth of the slot table, but not Release or
// Reset.
Load* Get(LoadId id) {
    auto& c = C();
    if (id.generation == 0 || id.index >= c.slots.size() || c.slots[id.index].generation != id.generation) return nullptr;
    return c.slots[id.index].load.get();
}

const CatalogueDocument* GameDocument() {
    auto& c = C();
    std::string root = Assets::Root();
    if (c.gameRoot == root) return c.game ? &*c.game : nullptr;
    // Recorded before the read, so a missing or refused document is remembered as none and not
    // tried again until the root changes or Reset clears it.
    c.gameRoot = root;
    c.game.reset();
    // Straight from the assets folder: a bundle's catalogue.json is never the game's.
    auto file = SafePath::Join(root, kGameDocument);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return nullptr;
    auto text = Files::ReadText(*file);
    if (!text) return nullptr;
    std::string error;
    c.game = CatalogueDocument::Parse(*text, error);
    if (!c.game) Log::Error(std::string(kGameDocument) + ": refused: " + error);
    return c.game ? &*c.game : nullptr;
}

void Finish(Load& load, LoadStatus status) {
    // Set before the callbacks run, so they see the outcome and a CompleteNow from one of them
    // does not resolve the load again.
    load.status = status;
    // Whatever runs from here may release this load: hold what is needed after.
    LoadId id = load.id;
    auto callbacks = std::move(load.callbacks);
    load.callbacks.clear();
    auto done = load.done;
    // A callback that releases the load silences the ones after it, since Get then gives null.
    for (auto& callback : callbacks)
        if (Get(id)) callback();
    done.TrySetResult();
}

void Fail(Load& load, std::string error) {
    Log::Warning("Catalogue: '" + load.key + "' failed to load: " + error);
    // Stored before Finish, so callbacks can already read it through ErrorOf.
    load.error = std::move(error);
    Finish(load, LoadStatus::Failed);
}

// With "menu/bear" listed as a template at "Menu/bear", loading it as data fails with "listed as
// template, loaded as data", while loading it as a template passes "Menu/bear" to the resolver. An
// unlisted key serves as its own path only if IsSafe accepts it.
void Resolve(Load& load) {
    if (C().failing.count(load.key)) return Fail(load, "failure injected");
    std::string path = load.key;
    if (auto entry = Catalogue::Find(load.key)) {
        if (entry->kind != load.kind) {
            return Fail(load, std::string("listed as ") + ToString(entry->kind) + ", loaded as " + ToString(load.kind));
        }
        path = entry->path;
    } else if (!BundlePath::IsSafe(path)) {
        return Fail(load, "no such key");
    }
    std::string error;
    std::shared_ptr<void> result;
    try {
        result = load.resolve(path, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A null result alone decides failure; the error text only explains it.
    if (!result) return Fail(load, "'" + path + "': " + (error.empty() ? "not found" : error));
    load.result = std::move(result);
    Finish(load, LoadStatus::Succeeded);
}

// Say frame 7 has ended and the count already reads 8, but the clock has not moved: a request
// counts as made in frame 7, so frame 8 resolves it. Once the clock moves, a request counts as
// frame 8 and waits for frame 9.
std::int64_t CurrentFrame() {
    auto& c = C();
    std::int64_t frame = Time::FrameCount();
    if (frame == c.lastEnded + 1 && Time::Mutable().unscaledTime == c.lastEndedClock) return c.lastEnded;
    return frame;
}

void EndFrame() {
    C().lastEnded = Time::FrameCount();
    C().lastEndedClock = Time::Mutable().unscaledTime;
}

// Loads asked for in an earlier frame; those of this frame wait for the next.
void ProcessPending() {
    std::int64_t now = Time::FrameCount();
    // Taken out of the state first, because resolving can run callbacks that call Start, which
    // would grow the list during the loop.
    auto pending = std::move(C().pending);
    C().pending.clear();
    std::vector<LoadId> later;
    for (LoadId id : pending) {
        Load* load = Get(id);
        // Release and CompleteNow leave their ids in the queue; those are dropped here.
        if (!load || load->status != LoadStatus::None) continue;
        if (load->frame >= now) later.push_back(id);
        else Resolve(*load);
    }
    // Loads asked for while resolving are already in C().pending; these go before them.
    C().pending.insert(C().pending.begin(), later.begin(), later.end());
}

// Slots are emptied but kept. Clearing the table would restart generations at 1 and let an old id
// match a new load.
void Reset() {
    auto& c = C();
    for (auto& slot : c.slots) {
        if (!slot.load) continue;
        slot.load.reset();
        ++slot.generation;
    }
    c.pending.clear();
    c.game.reset();
    c.gameRoot.reset();
    c.bundles.clear();
    c.failing.clear();
    c.lastEnded = -1;  // the clock starts again: before the first frame is between frames
    c.lastEndedClock = 0;
}

void Install() {
    static const bool installed = [] {
        Engine::AddResetHook(Reset);
        Engine::AddHook(Phase::EarlyUpdate, ProcessPending, -100);
        Engine::AddHook(Phase::EndOfFrame, EndFrame, std::numeric_limits<int>::max());
        return true;
    }();
    (void)installed;
}

}  // namespace

namespace detail::catalogue {

// Takes the first empty slot or adds one. The slot's generation is used as it stands, since it was
// raised when the previous load left.
LoadId Start(const std::string& key, AssetKind kind, Resolver resolve) {
    Install();
    auto& c = C();
    std::uint32_t index = 0;
    while (index < c.slots.size() && c.slots[index].load) ++index;
    if (index == c.slots.size()) c.slots.emplace_back();
    auto load = std::make_unique<Load>();
    load->id = {index, c.slots[index].generation};
    load->frame = CurrentFrame();
    load->key = key;
    load->kind = kind;
    load->resolve = resolve;
    LoadId id = load->id;
    c.slots[index].load = std::move(load);
    c.pending.push_back(id);
    return id;
}

bool IsLive(LoadId id) { return Get(id) != nullptr; }

// None covers both a pending load and a dead id; IsLive tells them apart.
LoadStatus StatusOf(LoadId id) {
    Load* load = Get(id);
    return load ? load->status : LoadStatus::None;
}

std::shared_ptr<void> ResultOf(LoadId id) {
    Load* load = Get(id);
    return load ? load->result : nullptr;
}

std::string KeyOf(LoadId id) {
    Load* load = Get(id);
    return load ? load->key : std::string();
}

std::string ErrorOf(LoadId id) {
    Load* load = Get(id);
    return load ? load->error : std::string();
}

void CompleteNow(LoadId id) {
    if (Load* load = Get(id); load && load->status == LoadStatus::None) Resolve(*load);
}

// On a finished load the callback runs inside this call; on a dead id it is dropped.
void OnCompleted(LoadId id, std::function<void()> callback) {
    Load* load = Get(id);
    if (!load) return;
    if (load->status != LoadStatus::None) {
        callback();
        return;
    }
    load->callbacks.push_back(std::move(callback));
}

Task<> Done(LoadId id) {
    Load* load = Get(id);
    return load ? load->done.GetTask() : Task<>();
}

void Release(LoadId id) {
    Load* load = Get(id);
    if (!load) return;
    auto& slot = C().slots[id.index];
    std::unique_ptr<Load> gone = std::move(slot.load);
    // Raised before the task completes, so code woken by it already finds the id dead.
    ++slot.generation;
    gone->callbacks.clear();
    auto done = gone->done;
    done.TrySetResult();  // awaiters of a pending load wake to none
}

}  // namespace detail::catalogue

// Returns a copy, so the entry outlives removal of its bundle or a reread of the game's document.
std::optional<CatalogueEntry> Catalogue::Find(const std::string& key) {
    if (const auto* game = GameDocument())
        if (const auto* entry = game->Find(key)) return *entry;
    for (const auto& [name, document] : C().bundles)
        if (const auto* entry = document.Find(key)) return *entry;
    return std::nullopt;
}

// Removing first keeps one document per name and moves a re-added one to the end of the search: a,
// b becomes b, a.
void Catalogue::AddDocument(const std::string& name, CatalogueDocument document) {
    RemoveDocument(name);
    C().bundles.emplace_back(name, std::move(document));
}

void Catalogue::RemoveDocument(const std::string& name) {
    std::erase_if(C().bundles, [&](const auto& entry) { return entry.first == name; });
}

void Catalogue::InjectFailure(const std::string& key) {
    // This may come before any Start, and without the reset hook the injected key would not be
    // cleared.
    Install();
    C().failing.insert(key);
}

}  // namespace engine

/*
 * Runs one bundle download from request to loaded bundle. StartDownload records a shared State in
 * the InFlight list and posts Begin, which looks first among loaded bundles, then in the disk
 * cache, and only then starts an HTTP transfer into a staging file. Arrived checks that file,
 * moves it into the cache and mounts it. Finish settles the result for each of those paths, while
 * Cancel and the reset hook settle a State themselves. The finished flag is what ties these
 * together: once it is set, a late callback finds it and does nothing.
 */
#include "engine/bundle/BundleDownload.h"

#include <algorithm>
#include <vector>

#include "engine/bundle/BundleInternal.h"
#include "engine/bundle/BundlePath.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {

namespace fs = std::filesystem;

// Shared by the handles, the InFlight list and any awaiting coroutine. Posted work and HTTP
// callbacks hold only weak pointers, so they neither keep it alive nor touch it once it is gone.
struct BundleDownload::State {
    std::string url;
    std::string name;
    std::uint32_t crc = 0;
    BundleCache::Progress progress;
    BundleCache::Done done;
    HttpOptions options;

    HttpRequest request;
    // Not empty only while this download owns a file to clean up; DeleteStaging and
    // StagingInFlight both go by that.
    fs::path staging;
    bool finished = false;
    float fraction = 0;
    bool wasCached = false;
    BundleError error = BundleError::None;
    std::string errorText;
    Bundle bundle;
    TaskCompletionSource<> over;
};

namespace {

using State = BundleDownload::State;

// Downloads in flight, held here so that dropping every handle does not lose one.
std::vector<std::shared_ptr<State>>& InFlight() {
    // A function-local static is built on first use, so the list exists whenever another file's
    // static initialiser reaches it.
    static std::vector<std::shared_ptr<State>> states;
    return states;
}

// Without a '?' find gives npos and substr keeps the whole url. Finish uses this so that query
// parameters stay out of its log line.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

// Does nothing on a second call, since the path is cleared. A removal error is ignored: the caller
// already has an outcome to report.
void DeleteStaging(State& s) {
    if (s.staging.empty()) return;
    std::error_code ec;
    fs::remove(s.staging, ec);
    s.staging.clear();
}

// The first outcome wins; later calls return at once. Result fields are set before done runs, so
// the callback sees a finished download, and awaiters are released last.
void Finish(const std::shared_ptr<State>& s, BundleError error, std::string text, Bundle bundle = {}) {
    if (s->finished) return;
    s->finished = true;
    s->error = error;
    s->errorText = std::move(text);
    s->bundle = bundle;
    if (error == BundleError::None) {
        s->fraction = 1;
    } else {
        Log::Error("Bundle '" + s->name + "' from " + WithoutQuery(s->url) + " failed (" + ToString(error) +
                   "): " + s->errorText);
    }
    std::erase(InFlight(), s);
    // Moved to a local so that the State no longer holds the callback while it runs; whatever it
    // captured is released when this function returns.
    auto done = std::move(s->done);
    s->done = nullptr;
    s->progress = nullptr;
    if (done) done(BundleDownload(s));
    auto over = s->over;
    over.TrySetResult();
}

// Checks run from the outside in: transfer, readable file, crc, then format. A wrong crc means
// other bytes than expected (Checksum), while a right crc with a failed parse means the published
// bundle itself is unsound (Corrupt).
void Arrived(const std::shared_ptr<State>& s, const HttpResult& result) {
    if (s->finished) return;
    if (!result.Ok()) {
        DeleteStaging(*s);
        BundleError error = result.status == HttpStatus::ProtocolError ? BundleError::Server : BundleError::Network;
        std::string text = result.error;
        if (result.httpCode != 0) text += " (HTTP " + std::to_string(result.httpCode) + ")";
        return Finish(s, error, text);
    }
    auto bytes = detail::ReadBundleFile(s->staging);
    if (!bytes) {
        DeleteStaging(*s);
        return Finish(s, BundleError::Storage, "the download cannot be read back");
    }
    if (std::uint32_t actual = Crc32::Of(*bytes); actual != s->crc) {
        DeleteStaging(*s);
        return Finish(s, BundleError::Checksum,
                      "checksum " + Crc32::ToText(actual) + " is not the expected " + Crc32::ToText(s->crc) +
                          "; deleted, not cached");
    }
    std::string error;
    auto manifest = BundleFormat::Parse(*bytes, error);
    if (!manifest) {
        DeleteStaging(*s);
        return Finish(s, BundleError::Corrupt, error + "; deleted, not cached");
    }
    auto file = detail::CachedFile(s->name, s->crc);
    std::error_code ec;
    if (file) {
        Files::CreateFolder(file->parent_path());
        // The final name appears only after all checks, and by a rename rather than a copy, so a
        // half-written file never sits under it.
        fs::rename(s->staging, *file, ec);
    }
    if (!file || ec) {
        DeleteStaging(*s);
        return Finish(s, BundleError::Storage, "cannot be moved into the cache" + (ec ? ": " + ec.message() : ""));
    }
    // The file now belongs to the cache. Forgetting the path keeps a later DeleteStaging from
    // looking for it.
    s->staging.clear();
    // Runs only after the new version is in place, so a failed download leaves the older ones
    // untouched.
    detail::DropOtherVersions(s->name, s->crc);
    Bundle bundle = detail::MountBundle(*bytes, *manifest, s->name, s->crc);
    if (!bundle.IsValid()) return Finish(s, BundleError::Storage, "cached, but cannot be loaded");
    Finish(s, BundleError::None, {}, bundle);
}

// Runs from the main thread queue. The finished check covers a Cancel made between StartDownload
// and this call.
void Begin(const std::shared_ptr<State>& s) {
    if (s->finished) return;
    if (!BundlePath::IsName(s->name)) return Finish(s, BundleError::BadRequest, "'" + s->name + "' is not a plain name");
    if (!Http::IsHttpsOrLoopback(s->url)) return Finish(s, BundleError::BadRequest, "only https addresses are fetched");

    if (Bundle held = Bundles::Find(s->name); held.IsValid() && held.Crc() == s->crc) {
        s->wasCached = true;
        return Finish(s, BundleError::None, {}, held);
    }
    if (BundleCache::IsCached(s->name, s->crc)) {
        if (Bundle bundle = BundleCache::Load(s->name, s->crc); bundle.IsValid()) {
            s->wasCached = true;
            return Finish(s, BundleError::None, {}, bundle);
        }
        // A damaged copy was dropped: fetch it again.
    }
    if (!BundleCache::Ready()) return Finish(s, BundleError::Storage, "no cache folder");

    static std::uint64_t counter = 0;
    fs::path incoming = BundleCache::IncomingFolder();
    if (!Files::CreateFolder(incoming)) return Finish(s, BundleError::Storage, "no folder for downloads");
    // The counter keeps two downloads of the same name and crc apart: their files end in "-1.part"
    // and "-2.part", so neither writes over the other.
    s->staging = incoming / (s->name + "-" + Crc32::ToText(s->crc) + "-" + std::to_string(++counter) + ".part");

    std::weak_ptr<State> weak = s;
    auto arrived = [weak](HttpResult result) {
        if (auto state = weak.lock()) Arrived(state, result);
    };
    auto progress = [weak](std::uint64_t received, std::uint64_t total) {
        auto state = weak.lock();
        // A total of 0 gives nothing to divide by, so progress stays where it was. Otherwise 300
        // of 1200 bytes gives 0.25.
        if (!state || state->finished || total == 0) return;
        state->fraction = std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(total)));
        if (state->progress) state->progress(state->fraction);
    };
    s->request = Http::Download(s->url, s->staging, arrived, progress, s->options);
}

// The list is moved out first, so the loop walks a local copy while InFlight is already empty.
// Marking each State finished stops callbacks still on their way, and done is not called.
const bool kResetHook = [] {
    Engine::AddResetHook([] {
        auto states = std::move(InFlight());
        InFlight().clear();
        for (auto& s : states) {
            s->request.Cancel();
            DeleteStaging(*s);
            s->finished = true;
            s->error = BundleError::Canceled;
        }
    });
    return true;
}();

// Takes the pointer by value so the coroutine frame keeps the State alive across the wait, even
// when the handle it came from is gone.
Task<Bundle> AwaitState(std::shared_ptr<State> s, CancellationToken token) {
    auto wait = WaitFor(s->over.GetTask(), std::move(token));
    co_await std::move(wait);
    co_return s->bundle;
}

}  // namespace

namespace detail {

std::vector<fs::path> StagingInFlight() {
    std::vector<fs::path> files;
    for (const auto& s : InFlight())
        if (!s->staging.empty()) files.push_back(s->staging);
    return files;
}

BundleDownload StartDownload(std::string url, std::string name, std::uint32_t crc, BundleCache::Progress progress,
                             BundleCache::Done done, HttpOptions options) {
    (void)kResetHook;
    auto s = std::make_shared<State>();
    s->url = std::move(url);
    s->name = std::move(name);
    s->crc = crc;
    s->progress = std::move(progress);
    s->done = std::move(done);
    s->options = std::move(options);
    s->options.httpsOnly = true;  // every redirect too, whatever the caller's options
    InFlight().push_back(s);
    // Work posted now runs at the start of the next frame, never inside this call.
    std::weak_ptr<State> weak = s;
    // The list entry normally keeps the State alive until Begin; after a reset the weak pointer
    // may find nothing, and the download is skipped.
    MainThreadQueue::Post([weak] {
        if (auto state = weak.lock()) Begin(state);
    });
    return BundleDownload(s);
}

}  // namespace detail

const char* ToString(BundleError error) {
    switch (error) {
        case BundleError::None: return "none";
        case BundleError::BadRequest: return "bad request";
        case BundleError::Network: return "network";
        case BundleError::Server: return "server";
        case BundleError::Checksum: return "checksum";
        case BundleError::Corrupt: return "corrupt";
        case BundleError::Storage: return "storage";
        case BundleError::Canceled: return "canceled";
    }
    return "unknown";
}

bool BundleDownload::IsDone() const { return state_ && state_->finished; }
float BundleDownload::Progress() const { return state_ ? state_->fraction : 0.0f; }
bool BundleDownload::WasCached() const { return state_ && state_->wasCached; }
BundleError BundleDownload::Error() const { return state_ ? state_->error : BundleError::None; }
std::string BundleDownload::ErrorText() const { return state_ ? state_->errorText : std::string(); }
Bundle BundleDownload::Result() const { return state_ && state_->bundle.IsValid() ? state_->bundle : Bundle(); }

// Does not go through Finish, so nothing is logged and done is dropped uncalled. Completing over
// still wakes awaiters, who read the default bundle.
void BundleDownload::Cancel() {
    if (!state_ || state_->finished) return;
    state_->request.Cancel();
    DeleteStaging(*state_);
    state_->finished = true;
    state_->error = BundleError::Canceled;
    state_->done = nullptr;
    state_->progress = nullptr;
    std::erase(InFlight(), state_);
    auto over = state_->over;
    over.TrySetResult();
}

// An empty handle has nothing to wait for, so it awaits a fresh State that is already complete and
// yields an invalid bundle.
Task<Bundle> BundleDownload::Await(CancellationToken token) const {
    if (state_) return AwaitState(state_, std::move(token));
    auto none = std::make_shared<State>();
    none->finished = true;
    none->over.TrySetResult();
    return AwaitState(none, std::move(token));
}

}  // namespace engine

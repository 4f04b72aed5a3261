#pragma once
#include <memory>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/task/Task.h"

namespace engine {

enum class BundleError {
    None,
    BadRequest,  // not a plain cache name, or not an https address (http only to this machine)
    Network,     // no complete answer, or more than the size limit
    Server,      // an answer that is not 2xx
    Checksum,    // the bytes are not the ones expected
    Corrupt,     // the expected bytes, but not a sound bundle
    Storage,     // the cache cannot be written
    Canceled,
};

const char* ToString(BundleError error);

// A bundle being fetched through the cache (BundleCache::Download). Copies refer to the same
// download; dropping them all does not stop it.
class BundleDownload {
public:
    struct State;

    BundleDownload() = default;
    explicit BundleDownload(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const;
    float Progress() const;  // 0 to 1; 1 once done well
    // The bundle came from the cache (or was loaded already): nothing was fetched.
    bool WasCached() const;
    BundleError Error() const;
    std::string ErrorText() const;
    // The loaded bundle once done well, else invalid.
    Bundle Result() const;

    // Stops it: no callback runs afterwards, awaiters get an invalid bundle, nothing is cached.
    void Cancel();
    // The bundle once done (invalid on failure). When token fires, the co_await throws
    // OperationCanceled; the download goes on.
    Task<Bundle> Await(CancellationToken token = {}) const;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine

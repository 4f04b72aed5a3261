#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bundle/CatalogueDocument.h"
#include "engine/task/Task.h"

namespace engine {

enum class LoadStatus { None, Succeeded, Failed };

namespace detail::catalogue {

struct LoadId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const LoadId&) const = default;
};

// Makes the asset of a path, or none with error set.
using Resolver = std::shared_ptr<void> (*)(const std::string& path, std::string& error);

LoadId Start(const std::string& key, AssetKind kind, Resolver resolve);
bool IsLive(LoadId id);
LoadStatus StatusOf(LoadId id);
std::shared_ptr<void> ResultOf(LoadId id);
std::string KeyOf(LoadId id);
std::string ErrorOf(LoadId id);
void CompleteNow(LoadId id);
void OnCompleted(LoadId id, std::function<void()> callback);
Task<> Done(LoadId id);
void Release(LoadId id);

template <class T>
Task<std::shared_ptr<T>> Await(LoadId id, Task<> done, CancellationToken token) {
    auto wait = WaitFor(std::move(done), std::move(token));
    co_await std::move(wait);
    co_return std::static_pointer_cast<T>(ResultOf(id));
}

}  // namespace detail::catalogue

// One load of the catalogue (Catalogue::Load). Copies refer to the same load; once it is
// released every copy reads as invalid, with status None and no result.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(detail::catalogue::LoadId id) : id_(id) {}

    bool IsValid() const { return detail::catalogue::IsLive(id_); }
    // None while the load is under way (and once released).
    LoadStatus Status() const { return detail::catalogue::StatusOf(id_); }
    bool IsDone() const { return Status() != LoadStatus::None; }
    // The asset once succeeded, else none.
    std::shared_ptr<T> Result() const { return std::static_pointer_cast<T>(detail::catalogue::ResultOf(id_)); }
    std::string Key() const { return detail::catalogue::KeyOf(id_); }
    // Why it failed; empty otherwise.
    std::string Error() const { return detail::catalogue::ErrorOf(id_); }

    // The result once the load is over: none when it failed or was released meanwhile. When
    // token fires, the co_await throws OperationCanceled; the load itself goes on.
    Task<std::shared_ptr<T>> Await(CancellationToken token = {}) const {
        return detail::catalogue::Await<T>(id_, detail::catalogue::Done(id_), std::move(token));
    }
    // Finishes the load now, inside this call, and gives its result.
    std::shared_ptr<T> WaitForCompletion() const {
        detail::catalogue::CompleteNow(id_);
        return Result();
    }
    // Runs once the load is over (at once when it is over already); not after a release.
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const {
        AssetHandle self = *this;
        detail::catalogue::OnCompleted(id_, [self, callback = std::move(callback)] { callback(self); });
    }

    detail::catalogue::LoadId Id() const { return id_; }
    bool operator==(const AssetHandle&) const = default;

private:
    detail::catalogue::LoadId id_;
};

}  // namespace engine

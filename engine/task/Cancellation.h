#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Object;
class Component;

namespace detail {
struct CancelState;
}

// How cancellation reaches awaiting code, everywhere in the engine: the co_await of a wait whose
// token fires (or of a task that ended canceled) throws OperationCanceled. Left uncaught it ends
// the awaiting task as canceled, and so on up the chain of awaiters; Forget swallows it.
class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "operation canceled"; }
};

// A view of a cancellation source. The default token is none: it is never canceled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceled();
    }

    // Runs callback when cancellation is requested, or at once when it already was. Returns an id
    // for Unregister; 0 when the callback already ran or the token is none.
    uint64_t Register(std::function<void()> callback) const;
    void Unregister(uint64_t id) const;

    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }
    const std::shared_ptr<detail::CancelState>& State() const { return state_; }

private:
    std::shared_ptr<detail::CancelState> state_;
};

// Owns a cancellation. Copies share one source (reference semantics).
class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Runs every registered callback, in registration order, inside this call: waits on the
    // token throw OperationCanceled into their coroutines before Cancel returns. Ignored once
    // canceled or disposed.
    void Cancel();
    // Stops listening to linked tokens; the source can no longer be canceled.
    void Dispose();

    // A source that is canceled when either token is (at once if one already is).
    static CancellationTokenSource CreateLinked(const CancellationToken& a, const CancellationToken& b = {});

private:
    std::shared_ptr<detail::CancelState> state_;
};

// Canceled when the object (or the component) is destroyed; already canceled when it is gone.
CancellationToken LifetimeToken(Object object);
CancellationToken LifetimeToken(const Component* component);

}  // namespace engine

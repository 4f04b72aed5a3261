/*
 * Settles completion sources twice in different ways and checks that the first call decides the
 * outcome while the second returns false. Awaiting coroutines turn a value, a cancellation or a
 * failure into a string, so the three endings can be compared alike. No frame is stepped here, so
 * a wake-up has to happen inside the TrySet call itself.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "TaskTestSupport.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class CompletionSourceTest : public EngineTest {};

enum class Set { Result, Canceled, Exception };

template <typename T>
bool Apply(TaskCompletionSource<T>& source, Set set, T value) {
    switch (set) {
        case Set::Result: return source.TrySetResult(value);
        case Set::Canceled: return source.TrySetCanceled();
        case Set::Exception: return source.TrySetException(std::make_exception_ptr(std::runtime_error("failed")));
    }
    // Reached only if set holds a value outside the enum, since the three named cases return
    // above.
    return false;
}
bool Apply(TaskCompletionSource<>& source, Set set) {
    switch (set) {
        case Set::Result: return source.TrySetResult();
        case Set::Canceled: return source.TrySetCanceled();
        case Set::Exception: return source.TrySetException(std::make_exception_ptr(std::runtime_error("failed")));
    }
    return false;
}

template <typename T>
Task<> Record(Task<T> task, std::string* seen) {
    // The coroutine keeps the seen pointer across its wait, so the string must outlive the task.
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            *seen = "result";
        } else {
            *seen = "result " + std::to_string(co_await task);
        }
    } catch (const OperationCanceled&) {
        *seen = "canceled";
    } catch (const std::exception& e) {
        *seen = e.what();
    }
}

struct Case {
    Set first, second;
    const char* seen;  // what the awaiter sees for an int source set with 7 then 8
};
const Case kCases[] = {
    {Set::Result, Set::Result, "result 7"},    {Set::Result, Set::Canceled, "result 7"},
    {Set::Canceled, Set::Result, "canceled"},  {Set::Canceled, Set::Exception, "canceled"},
    {Set::Exception, Set::Result, "failed"},   {Set::Exception, Set::Canceled, "failed"},
};

TEST_F(CompletionSourceTest, TheFirstSetWinsAndWakesTheAwaiterAtOnce) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seen);
        TaskCompletionSource<int> source;
        std::string seen;
        Forget(Record(source.GetTask(), &seen));
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(Apply(source, c.first, 7));
        EXPECT_EQ(seen, c.seen);
        EXPECT_FALSE(Apply(source, c.second, 8));
        EXPECT_EQ(seen, c.seen);

        // Awaiting after the end sees the same.
        std::string late;
        // The first awaiter has already finished and could not notice an overwrite. In the first
        // case a replaced value would show here as "result 8" instead of "result 7".
        Forget(Record(source.GetTask(), &late));
        EXPECT_EQ(late, c.seen);
    }
}

TEST_F(CompletionSourceTest, VoidAndBoolSourcesIgnoreASecondSet) {
    TaskCompletionSource<> none;
    std::string seen;
    Forget(Record(none.GetTask(), &seen));
    EXPECT_TRUE(Apply(none, Set::Result));
    EXPECT_FALSE(Apply(none, Set::Canceled));
    EXPECT_EQ(seen, "result");

    // Starting with false shows that a false value still counts as a set result: the task has
    // succeeded, and the later true is refused.
    TaskCompletionSource<bool> flag;
    EXPECT_TRUE(flag.TrySetResult(false));
    EXPECT_FALSE(flag.TrySetResult(true));
    ASSERT_TRUE(flag.GetTask().IsSucceeded());
    EXPECT_FALSE(*flag.GetTask().Result());
}

}  // namespace

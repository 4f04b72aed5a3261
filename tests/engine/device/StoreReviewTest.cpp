/*
 * Checks the review flow: a request yields a token that launches once, and a configured failure
 * yields an error code without a token.
 */
#include "engine/device/StoreReview.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceCalls.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StoreReview, RequestThenLaunchOnceOrFailWithTheStoresCode) {
    Engine::Reset();
    auto request = StoreReview::Request();
    ASSERT_TRUE(request.info);
    EXPECT_EQ(request.errorCode, 0);
    EXPECT_TRUE(StoreReview::Launch(*request.info));
    EXPECT_FALSE(StoreReview::Launch(*request.info));  // a flow is good for one card
    // An id that no request handed out is refused like a used one.
    EXPECT_FALSE(StoreReview::Launch(ReviewInfo{999}));

    StoreReview::SetFailure(-2);
    auto failed = StoreReview::Request();
    EXPECT_FALSE(failed.info);
    EXPECT_EQ(failed.errorCode, -2);
    // Refused launches and failed requests count as calls too.
    EXPECT_EQ(DeviceCalls::Count("StoreReview.Request"), 2);
    EXPECT_EQ(DeviceCalls::Count("StoreReview.Launch"), 3);

    // The reset also clears the configured failure, so the next request succeeds.
    Engine::Reset();
    EXPECT_TRUE(StoreReview::Request().info);
    Engine::Reset();
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include "services/update/UpdateAppScope.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

class UpdateAppScopeTest : public ServicesTest {};

TEST_F(UpdateAppScopeTest, CheckWithoutAVersionServerCompletesAtOnce) {
    LoadScene("Intro");
    auto scope = toolkit::BehaviourSingleton<UpdateAppScope>::Instance();
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->object().IsKept());
    // Reached in the very frame the scope came into being, before it started.
    auto service = scope->UpdateAppService();
    ASSERT_TRUE(service);
    auto check = service->ValidateAppVersionAsync({});
    EXPECT_TRUE(check.IsSucceeded());

    engine::Engine::Frame();
    EXPECT_EQ(scope->UpdateAppService(), service);  // the start keeps what was built
    EXPECT_EQ(toolkit::BehaviourSingleton<UpdateAppScope>::Instance(), scope);
}

}  // namespace

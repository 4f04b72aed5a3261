#include "engine/net/Http.h"

#include "engine/io/MainThreadQueue.h"
#include "engine/net/TestServer.h"

#include "tests/engine/io/PictureBombs.h"
#include "tests/engine/net/Await.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A server's picture has the smaller budget: sizes a device picture may have are refused, and
// nothing is allocated for a header with too little data behind it.
TEST(HttpPictureBudget, AServersPictureBombIsRefused) {
    TestServer server;
    ASSERT_TRUE(server.Running());
    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    };
    const Case cases[] = {
        {"/wide.png", test::PngClaiming(4097, 4096), "more pixels than allowed"},
        {"/empty.png", test::PngClaiming(4096, 4096), "too little data"},
    };
    for (const auto& c : cases) {
        server.Set("GET", c.path, {.body = std::string(c.bytes.begin(), c.bytes.end()), .contentType = "image/png"});
        auto result = test::Await([&](Http::Callback done) { return Http::GetImage(server.Url(c.path), std::move(done)); });
        ASSERT_TRUE(result.has_value()) << c.path;
        EXPECT_EQ(result->status, HttpStatus::DataProcessingError) << c.path;
        EXPECT_NE(result->error.find(c.fragment), std::string::npos) << c.path << ": " << result->error;
        EXPECT_FALSE(result->image.has_value()) << c.path;
    }
    Http::Shutdown();
    MainThreadQueue::Drain();
}

}  // namespace
}  // namespace engine

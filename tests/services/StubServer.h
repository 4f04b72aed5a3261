#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/AppInfo.h"
#include "engine/net/TestServer.h"
#include "tools/servicestub/ServiceStub.h"

// The stand-in of the maker's services, serving the sample documents on loopback, with the
// app's remote addresses pointed at it.
struct StubServer {
    engine::TestServer server;

    StubServer() {
        EXPECT_TRUE(server.Running());
        EXPECT_EQ(servicestub::Install(server), std::vector<std::string>{});
        auto id = engine::AppInfo::Get();
        for (std::string* address : {&id.remote.statisticsServer, &id.remote.abTestServer, &id.remote.versionServer,
                                     &id.remote.moreAppsServer})
            *address = server.BaseUrl();
        engine::AppInfo::Set(id);
    }

    std::vector<engine::TestServer::Received> On(const std::string& path) const {
        std::vector<engine::TestServer::Received> found;
        for (auto& r : server.Requests())
            if (r.path == path) found.push_back(r);
        return found;
    }
};

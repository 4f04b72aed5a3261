#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/net/TestServer.h"

namespace servicestub {

// assets/servicestub
std::filesystem::path DefaultFolder();

// Scripts a loopback server with the sample documents of the maker's services, read from a
// folder holding routes.json: a list of {"method", "path", and "file" (a document beside it,
// "{base}" in it replaced by the server's address) or "picture" ({"width", "height",
// "color": [r, g, b]}, served as a PNG)}, with optional "status" and "contentType".
// Returns the problems found; routes that read are scripted even when others do not.
std::vector<std::string> Install(engine::TestServer& server, const std::filesystem::path& folder = DefaultFolder());

// The application settings file with every remote address of the app services pointed at the
// server (the content-bundle server is left as it is).
std::string AppConfigFor(const engine::TestServer& server, const std::string& appConfigText);

// One received request as a log line; the install id in a JSON body is taken out.
std::string Describe(const engine::TestServer::Received& request);

}  // namespace servicestub

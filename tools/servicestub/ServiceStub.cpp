/*
 * Fills a test server from a list of routes, points application settings at it and turns received
 * requests into log lines. Install builds each reply from a generated picture or a document and
 * gathers problems as text while going on with the other routes. The server's base address goes
 * into both the documents and the settings, so it must be known before either is made.
 */
#include "tools/servicestub/ServiceStub.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/Image.h"

namespace servicestub {

namespace {

using nlohmann::json;

// ok tells whether the file opened, so an empty file counts as read.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement containing from is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa". from must not be empty, or the loop would not
    // end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Picture(const json& described, std::string& error) {
    int width = described.value("width", 64);
    int height = described.value("height", 64);
    auto color = described.value("color", std::vector<int>{200, 200, 200});
    // The limits also keep the int product below in range: at most 1024 * 1024 pixels, or 4194304
    // bytes.
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || color.size() != 3) {
        error = "bad picture";
        return {};
    }
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i)
        for (int c : {color[0], color[1], color[2], 255}) image.pixels.push_back(static_cast<std::uint8_t>(c));
    auto png = engine::Image::EncodePng(image);
    if (!png) {
        error = "picture not encoded";
        return {};
    }
    return {png->begin(), png->end()};
}

}  // namespace

std::filesystem::path DefaultFolder() { return std::filesystem::path(SANDBOX_ASSETS_DIR) / "servicestub"; }

std::vector<std::string> Install(engine::TestServer& server, const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    bool ok = false;
    std::string text = ReadFile(folder / "routes.json", ok);
    // Exceptions are off, so bad JSON gives a discarded value and an unopened file gives null; the
    // array test catches both.
    json routes = ok ? json::parse(text, nullptr, false) : json();
    if (!routes.is_array()) return {"routes.json: not a list of routes"};
    for (const auto& route : routes) {
        if (!route.is_object() || !route.contains("method") || !route.contains("path")) {
            problems.push_back("routes.json: a route needs method and path");
            continue;
        }
        std::string method = route.value("method", "");
        std::string path = route.value("path", "");
        engine::TestServer::Reply reply;
        reply.status = route.value("status", 200);
        reply.contentType = route.value("contentType", "application/json");
        std::string error;
        // A picture wins over a file when a route has both, and its type replaces any contentType
        // given. A route with neither is served with an empty body.
        if (route.contains("picture")) {
            reply.body = Picture(route["picture"], error);
            reply.contentType = "image/png";
        } else if (route.contains("file")) {
            bool read = false;
            reply.body = ReadFile(folder / route.value("file", ""), read);
            if (!read) error = "no file " + route.value("file", "");
            ReplaceAll(reply.body, "{base}", server.BaseUrl());
        }
        if (!error.empty()) {
            problems.push_back(method + " " + path + ": " + error);
            continue;
        }
        server.Set(method, path, std::move(reply));
    }
    return problems;
}

std::string AppConfigFor(const engine::TestServer& server, const std::string& appConfigText) {
    json config = json::parse(appConfigText, nullptr, false);
    // Unreadable settings become an empty object, so the result still carries the service
    // addresses.
    if (!config.is_object()) config = json::object();
    json& remote = config["remote"];
    if (!remote.is_object()) remote = json::object();
    const std::string base = server.BaseUrl();
    for (const char* name : {"statisticsServer", "abTestServer", "versionServer", "moreAppsServer"}) remote[name] = base;
    remote["parentsContentServer"] = base + "/parents/";
    return config.dump(2) + "\n";
}

std::string Describe(const engine::TestServer::Received& request) {
    std::string body = request.body;
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_object() && parsed.contains("vendor_id")) {
        parsed["vendor_id"] = "[removed]";
        body = parsed.dump(-1, ' ', false, json::error_handler_t::replace);
    } else if (!body.empty() && (body.size() > 200 || parsed.is_discarded())) {
        body = std::to_string(request.body.size()) + " bytes";
    }
    return request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query) +
           (body.empty() ? "" : "  " + body);
}

}  // namespace servicestub

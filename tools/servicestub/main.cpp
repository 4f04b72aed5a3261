// A stand-in of the maker's services on this machine: the sample documents of the statistics,
// A/B test, more-apps, parents' content and version services served on 127.0.0.1, with every
// request printed as it arrives. It writes a copy of the application settings whose remote
// addresses point at it; run the game with SANDBOX_APP_CONFIG naming that file.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/net/TestServer.h"
#include "tools/servicestub/ServiceStub.h"

namespace {

// Set by the signal handler and polled by the main loop, which does the actual stopping.
std::atomic<bool> stop{false};

void OnSignal(int) { stop = true; }

void PrintUsage() {
    std::puts(
        "usage: sandbox-services [options]\n"
        "  --config-out FILE   where to write the settings file for the game (default services-app.json)\n"
        "  --documents DIR     the folder of routes.json and the documents (default assets/servicestub)\n"
        "  --seconds N         stop after N seconds (default: on Ctrl-C)");
}

}  // namespace

// Returns 0 after help or a normal stop, 1 when no port is bound or the settings cannot be
// written, and 2 for a bad option.
int main(int argc, char** argv) {
    std::string configOut = "services-app.json";
    std::string documents = servicestub::DefaultFolder().string();
    long seconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option in last place has no value and falls through to the error branch. Where there
        // is one, ++i consumes it so the loop does not read it as an option.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        } else if (a == "--config-out" && hasValue) {
            configOut = argv[++i];
        } else if (a == "--documents" && hasValue) {
            documents = argv[++i];
        } else if (a == "--seconds" && hasValue) {
            seconds = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", a.c_str());
            PrintUsage();
            return 2;
        }
    }

    engine::TestServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "no port could be bound on 127.0.0.1\n");
        return 1;
    }
    // Problems are printed but do not end the program.
    for (const auto& problem : servicestub::Install(server, documents)) std::fprintf(stderr, "%s\n", problem.c_str());

    // If this file cannot be opened the text stays empty, and AppConfigFor then writes settings
    // holding just the addresses.
    std::ifstream in(std::string(SANDBOX_ASSETS_DIR) + "/config/app.json");
    std::ostringstream appConfig;
    appConfig << in.rdbuf();
    std::ofstream out(configOut);
    out << servicestub::AppConfigFor(server, appConfig.str());
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", configOut.c_str());
        return 1;
    }
    out.close();
    std::printf("serving on %s\nSANDBOX_APP_CONFIG=%s\n", server.BaseUrl().c_str(), configOut.c_str());
    // Flushed at once so that a script reading through a pipe gets the address before the first
    // request.
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With the default of -1 this time is already past, which is why the loop tests for a negative
    // value first. A value of 0 ends the program without polling.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::size_t printed = 0;
    while (!stop && (seconds < 0 || std::chrono::steady_clock::now() < until)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto requests = server.Requests();
        // printed counts the requests already shown: with 3 printed and 5 received, indexes 3 and
        // 4 come out now. A stop during the sleep still lets this round print before the loop
        // ends.
        for (; printed < requests.size(); ++printed)
            std::printf("%s\n", servicestub::Describe(requests[printed]).c_str());
        std::fflush(stdout);
    }
    return 0;
}

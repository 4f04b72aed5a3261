#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Options {
    int frames = -1;  // run until quit
    bool headless = false;
};

void PrintUsage() {
    std::puts(
        "usage: sandbox [--headless] [--frames N]\n"
        "  --headless   no window; time steps 1/60 s a frame\n"
        "  --frames N   stop after N frames");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
        else if (a == "--help" || a == "-h") { PrintUsage(); std::exit(0); }
        else { std::fprintf(stderr, "unknown option: %s\n", a.c_str()); PrintUsage(); return false; }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.headless) engine::Log::Warning("No window backend yet; running headless");
    int frames = options.frames < 0 ? 600 : options.frames;
    engine::Engine::RunFrames(frames);
    engine::Engine::Quit();
    engine::Log::Message("sandbox: ran " + std::to_string(frames) + " frames");
    return 0;
}

/*
 * Sends each log line to stderr and to the registered sinks. Every level helper goes through
 * Write, which filters and prints under a lock, then calls copies of the sinks after letting it
 * go. Settings and sinks share one static state guarded by one mutex. LogCapture is built on the
 * same sink calls and keeps the lines it receives for later queries.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The mutex guards the other fields; take it before touching them.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool debug = false;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Debug;
};

// Created on first use, so code that runs during static initialisation can already log.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Returns before the sinks are copied, so with debug off they get no Debug lines either.
        if (level == LogLevel::Debug && !s.debug) return;
        // Compares enum values, so the levels must stay declared from least to most severe.
        if (s.console && level >= s.consoleLevel) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
        }
        sinks.reserve(s.sinks.size());
        // Copying keeps each callable alive through the loop below even if a sink removes itself
        // there.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so one may log or remove itself.
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not handed out again after removal, so an old id cannot remove a
    // newer sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetDebugEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().debug = enabled;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why the class cannot be copied and the
    // destructor has to remove the sink.
    sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const {
    // Compares the bare text; the level prefix is added on the console only.
    for (auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::ContainsPart(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    // The comparison adds 1 or 0.
    for (auto& l : lines_) n += l.level == level;
    return n;
}

int LogCapture::CountAtLeast(LogLevel level) const {
    int n = 0;
    // Relies on the enum order: Warning counts warnings, errors and exceptions.
    for (auto& l : lines_) n += l.level >= level;
    return n;
}

}  // namespace engine

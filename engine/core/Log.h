#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Message, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to stderr and to every sink added; per-frame lines use Debug,
// which is dropped unless debug logging is switched on.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Debug(std::string_view text);
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void SetDebugEnabled(bool enabled);
    static void SetConsoleEnabled(bool enabled);
    // Console lines below this level are not printed (sinks still get them).
    static void SetConsoleLevel(LogLevel level);
};

// Records every line while alive; what tests read the log through.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;           // any line equal to text
    bool ContainsPart(std::string_view fragment) const;    // any line containing fragment
    int Count(LogLevel level) const;
    int CountAtLeast(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sink_ = 0;
};

const char* ToString(LogLevel level);

}  // namespace engine

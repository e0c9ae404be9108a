#pragma once

#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to standard error unless a test or tool installs a sink.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(LogLevel level, const std::string& line);

    // Replaces the sink; an empty function restores standard error. Returns the old one.
    static Sink SetSink(Sink sink);
    static void SetEchoToStderr(bool echo);
};

// Collects every log line while it lives; tests read `lines`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& fragment) const;
    std::vector<std::string> lines;

private:
    Log::Sink previous;
};

/*
 * Info, Warning and Error all end in Write, which hands the line to the installed sink, or else
 * prints it with its level's prefix while echo is on. The sink and the echo flag are built at
 * first use, so logging also works during static initialisation.
 */
#include "platform/core/Log.h"

#include <iostream>

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, const std::string& line) {
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    if (Echo()) std::cerr << Prefix(level) << line << '\n';
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetEchoToStderr(bool echo) { Echo() = echo; }

LogCapture::LogCapture() {
    // The sink holds this object's address, so it has to be taken out before the object ends.
    previous = Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
}

// Captures nest when they end in reverse order: each puts back the sink it replaced.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to stderr by default; tests install a capture
// instead so that they can assert on what was reported.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    Log();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Keeps every line in memory (and stops printing them).
    void capture();
    const std::vector<LogLine>& captured() const { return captured_; }
    bool contains(std::string_view fragment) const;
    int count(LogLevel level) const;
    void clearCaptured() { captured_.clear(); }

private:
    Sink sink_;
    std::vector<LogLine> captured_;
};

}  // namespace engine

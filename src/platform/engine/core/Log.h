#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

// `value` fit for one log line: bytes that are not valid UTF-8 and control
// characters become \xNN, and past `limit` bytes the middle is cut (the start
// and end usually say the most).
std::string printable(std::string_view value, std::size_t limit = 200);

// Longest line the log writes; longer ones are cut by printable().
inline constexpr std::size_t kMaxLogLine = 2000;

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to stderr by default; tests install a capture
// instead so that they can assert on what was reported. Every line passes
// through printable() first.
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

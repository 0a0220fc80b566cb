#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() {
    sink_ = [](const LogLine& line) {
        std::fprintf(stderr, "[%s] %s\n", std::string(toString(line.level)).c_str(), line.text.c_str());
    };
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (sink_) sink_(line);
}

void Log::capture() {
    sink_ = [this](const LogLine& line) { captured_.push_back(line); };
}

bool Log::contains(std::string_view fragment) const {
    return std::any_of(captured_.begin(), captured_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

int Log::count(LogLevel level) const {
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine

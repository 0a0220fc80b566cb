/*
 * Turns log calls into single lines of limited length and hands them to one replaceable sink. Text
 * passes through printable, which escapes what can't be shown and, if the result would be too
 * long, keeps a head and a tail around a marker. A new log prints to stderr; capture swaps in a
 * sink that fills captured_, the list that contains and count search, so lines written before it
 * are not found.
 */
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

namespace {
// Length of the UTF-8 sequence starting at `at`, or 0 when it is not a valid
// one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // range of the second byte
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // A lower second byte would encode a value under U+0800, which fits in two bytes; after
        // 0xed, one above 0x9f would give a surrogate.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end; a sequence cut off
    // by the end counts as invalid.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// Escapes `text` into `out`, stopping before `budget` bytes would be passed;
// returns how many input bytes were taken.
std::size_t escapeInto(std::string& out, std::string_view text, std::size_t budget) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = utf8Length(text, at);
        const bool plain = length > 1 || (length == 1 && lead >= 0x20 && lead != 0x7f);
        // An escape such as \x0a takes four output bytes for one input byte, so the budget is
        // counted in output and the return value in input.
        const std::size_t cost = plain ? length : 4;
        if (out.size() + cost > budget) break;
        if (plain) out.append(text.substr(at, length));
        else appendEscaped(out, lead);
        at += plain ? length : 1;
    }
    return at;
}
}  // namespace

std::string printable(std::string_view value, std::size_t limit) {
    std::string whole;
    const std::size_t taken = escapeInto(whole, value, limit);
    if (taken == value.size()) return whole;
    // Keep two thirds from the start and the rest from the end, with room for
    // the marker in between.
    const std::size_t room = limit > 64 ? limit - 32 : limit / 2;
    std::string head;
    // With a limit of 200, room is 168: the head gets up to 112 output bytes and the tail up to
    // 56, leaving 32 for the marker.
    const std::size_t headTaken = escapeInto(head, value, room * 2 / 3);
    // Walk back over whole characters to find where the tail starts.
    const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(value[i]) & 0xc0) == 0x80; };
    std::size_t tailStart = value.size();
    std::size_t tailCost = 0;
    // Stopping at headTaken keeps the tail from repeating bytes the head already shows.
    while (tailStart > headTaken) {
        std::size_t start = tailStart - 1;
        while (start > headTaken && tailStart - start < 4 && continuation(start)) --start;
        const std::size_t length = utf8Length(value, start);
        const bool complete = length != 0 && start + length == tailStart;
        // No valid character ends here, so only the last byte is taken, at the price of an escape.
        // For the bytes c3 a9 the walk reaches c3, finds length 2 and takes both at cost 2.
        if (!complete) start = tailStart - 1;
        const auto lead = static_cast<unsigned char>(value[start]);
        const std::size_t cost = complete && (length > 1 || (lead >= 0x20 && lead != 0x7f)) ? length : 4;
        if (tailCost + cost > room / 3) break;
        tailCost += cost;
        tailStart = start;
    }
    std::string tail;
    // Needs no budget, since the walk above priced these bytes by the same rule as escapeInto.
    escapeInto(tail, value.substr(tailStart), std::string::npos);
    return head + "...[" + std::to_string(tailStart - headTaken) + " bytes cut]..." + tail;
}

Log::Log() {
    sink_ = [](const LogLine& line) {
        std::fprintf(stderr, "[%s] %s\n", std::string(toString(line.level)).c_str(), line.text.c_str());
    };
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, printable(text, kMaxLogLine)};
    // An empty sink is allowed and drops the line.
    if (sink_) sink_(line);
}

void Log::capture() {
    // The sink holds this log's address, so the log has to stay in place while it is installed.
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

/*
 * Reads a promotion document in steps that throw PromoDataError with the place at fault. parseTree
 * builds the tree and drops surplus games, arrayAt and entryAt go down to one element, textAt
 * takes a value from it as text, and toInt32 can turn such text into a number. The functions share
 * no state, but arrayAt and entryAt return references into the caller's tree, which must outlive
 * them.
 */
#include "promo/PromoJson.h"

#include <limits>

namespace promo {

namespace {

std::string quoted(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 2);
    out.append(1, '"').append(key).append(1, '"');
    return out;
}

// The range from tab to carriage return also takes in newline, vertical tab and form feed,
// whatever the locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

JsonTree parseTree(const std::string& text, std::string_view document, std::size_t* gamesLeftOut) {
    using Event = nlohmann::json::parse_event_t;
    bool inGames = false;
    std::size_t kept = 0;
    std::size_t leftOut = 0;
    // Depth 1 holds the top-level object's keys, depth 2 the elements of its arrays.
    auto firstGamesOnly = [&](int depth, Event event, JsonTree& parsed) {
        if (depth == 1 && event == Event::key) {
            // Set anew at each top-level key, so the arrays after "games" are not cut.
            inGames = parsed == "games";
            return true;
        }
        // An object element raises a start and an end event at depth 2; counting ends alone counts
        // it once.
        const bool elementDone = event == Event::object_end || event == Event::array_end || event == Event::value;
        if (!inGames || depth != 2 || !elementDone) return true;
        if (kept < kMaxGames) {
            ++kept;
            return true;
        }
        // Returning false drops the finished element from the array. Of 70 games the first 64 stay
        // and leftOut ends at 6.
        ++leftOut;
        return false;
    };
    try {
        JsonTree tree = JsonTree::parse(text, firstGamesOnly);
        // Written only after a complete parse; when parsing throws, the caller's count is left as
        // it was.
        if (gamesLeftOut) *gamesLeftOut = leftOut;
        return tree;
    } catch (const nlohmann::json::exception& e) {
        // Also a number beyond a double ("1e400"), which the reader reports as out of range.
        throw PromoDataError(std::string(document) + " is not JSON: " + e.what());
    }
}

std::string gamesLeftOutWarning(std::string_view document, std::size_t gamesLeftOut) {
    if (gamesLeftOut == 0) return {};
    return "Promotion: " + std::string(document) + " lists " + std::to_string(kMaxGames + gamesLeftOut) +
           " games; only the first " + std::to_string(kMaxGames) + " are read";
}

const JsonTree& arrayAt(const JsonTree& tree, std::string_view key, std::string_view document) {
    if (!tree.is_object()) throw PromoDataError(std::string(document) + " is not a JSON object");
    const auto it = tree.find(key);
    if (it == tree.end()) throw PromoDataError(std::string(document) + " has no " + quoted(key));
    if (!it->is_array()) throw PromoDataError(std::string(document) + " " + quoted(key) + " is not an array");
    return *it;
}

const JsonTree& entryAt(const JsonTree& array, std::size_t index, std::string_view arrayName,
                        std::string_view document) {
    // An index past the end raises the JSON library's own out_of_range, not PromoDataError, so it
    // must be below array.size().
    const JsonTree& entry = array.at(index);
    if (!entry.is_object())
        throw PromoDataError(std::string(document) + " " + std::string(arrayName) + "[" + std::to_string(index) +
                             "] is not an object");
    return entry;
}

std::string textAt(const JsonTree& object, std::string_view key, std::string_view where) {
    if (!object.is_object()) throw PromoDataError(std::string(where) + " is not a JSON object");
    const auto it = object.find(key);
    if (it == object.end()) throw PromoDataError(std::string(where) + " has no " + quoted(key));
    const JsonTree& value = *it;
    // dump would return a string with its quotes and escapes, so strings go through get.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();  // signed and unsigned alike
    if (value.is_number() || value.is_boolean()) return value.dump();
    throw PromoDataError(std::string(where) + " " + quoted(key) + " is " + value.type_name() +
                         ", not a text or a number");
}

std::int32_t toInt32(std::string_view text, std::string_view what) {
    std::size_t at = 0, end = text.size();
    while (at < end && isWhiteSpace(text[at])) ++at;
    while (end > at && isWhiteSpace(text[end - 1])) --end;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Empty text, white space alone and a lone sign all end here, as no digit is left.
    if (at == end) throw PromoDataError(std::string(what) + " is not a whole number: '" + std::string(text) + "'");
    std::int64_t value = 0;
    for (; at < end; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            throw PromoDataError(std::string(what) + " is not a whole number: '" + std::string(text) + "'");
        value = value * 10 + (c - '0');
        // One above the maximum may pass, because 2147483648 is valid after a minus sign. Testing
        // after each digit also stops long input before the 64-bit value can overflow.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            throw PromoDataError(std::string(what) + " is out of the 32-bit range: '" + std::string(text) + "'");
    }
    if (negative) value = -value;
    // Decides the case let through above: "2147483648" fails here, while "-2147483648" is already
    // negated and passes.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw PromoDataError(std::string(what) + " is out of the 32-bit range: '" + std::string(text) + "'");
    return static_cast<std::int32_t>(value);
}

}  // namespace promo

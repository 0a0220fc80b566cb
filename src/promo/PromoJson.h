#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace promo {

using JsonTree = nlohmann::json;

// What the JSON reader and the integer conversion raise; the message names
// the document and the place in it.
class PromoDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A remote document is read for this many games at most: more would only
// cost memory, downloads and frames.
inline constexpr std::size_t kMaxGames = 64;

// The whole text as one JSON tree; `document` names it in errors. Of the
// top-level "games" array only the first kMaxGames elements are kept (the
// others are never built); `gamesLeftOut`, when given, counts the rest.
JsonTree parseTree(const std::string& text, std::string_view document, std::size_t* gamesLeftOut = nullptr);

// The one warning for a document whose games were cut at kMaxGames, or an
// empty text when none were.
std::string gamesLeftOutWarning(std::string_view document, std::size_t gamesLeftOut);

// The array under `key` of the top-level object.
const JsonTree& arrayAt(const JsonTree& tree, std::string_view key, std::string_view document);
// Element `index` of "games" (or any array named `arrayName`), which must be an object.
const JsonTree& entryAt(const JsonTree& array, std::size_t index, std::string_view arrayName, std::string_view document);

// The text form of the value under `key`: a string's characters, a number's
// decimal digits (true and false as words). A missing key, null, an array or
// an object is an error naming `where` ("catalog games[2]").
std::string textAt(const JsonTree& object, std::string_view key, std::string_view where);

// A 32-bit signed whole number: decimal digits with an optional sign and
// white space around them ("  -12 "); anything else is an error naming `what`.
std::int32_t toInt32(std::string_view text, std::string_view what);

}  // namespace promo

#pragma once

#include <string>

namespace level {

// The game's own page in the store: a build setting (store host and
// application identifier, see GAME_STORE_HOST and GAME_APP_ID).
std::string storePageAddress();

// The maker's developer page in the same store: a build setting
// (GAME_DEVELOPER_ID).
std::string developerPageAddress();

}  // namespace level

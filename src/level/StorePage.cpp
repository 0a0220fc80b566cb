/*
 * Builds two store addresses from build settings, each with a default used when the build defines
 * none.
 */
#include "level/StorePage.h"

#ifndef GAME_STORE_HOST
#define GAME_STORE_HOST "store.example.org"
#endif
#ifndef GAME_DEVELOPER_ID
// Goes into the address as written, so it must already be URL-encoded.
#define GAME_DEVELOPER_ID "Example+Studio"
#endif
#ifndef GAME_APP_ID
#define GAME_APP_ID "org.example.skylinegiants"
#endif

namespace level {

std::string storePageAddress() { return std::string("https://") + GAME_STORE_HOST + "/details?id=" + GAME_APP_ID; }

std::string developerPageAddress() {
    return std::string("https://") + GAME_STORE_HOST + "/developer?id=" + GAME_DEVELOPER_ID;
}

}  // namespace level

#include "level/StorePage.h"

#ifndef GAME_STORE_HOST
#define GAME_STORE_HOST "store.example.org"
#endif
#ifndef GAME_APP_ID
#define GAME_APP_ID "org.example.skylinegiants"
#endif

namespace level {

std::string storePageAddress() { return std::string("https://") + GAME_STORE_HOST + "/details?id=" + GAME_APP_ID; }

}  // namespace level

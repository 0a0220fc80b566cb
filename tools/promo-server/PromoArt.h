#pragma once

#include <filesystem>
#include <string>

namespace promo_server {

// Draws the promotion art of the studio's games (icons, wide banners and
// full-screen pictures) into `folder`. Empty on success.
std::string makeArt(const std::filesystem::path& folder);

}  // namespace promo_server

#pragma once

namespace menus {

// The scenes the menus' code loads by name; the others are scene settings.
struct SceneNames {
    static constexpr const char* MainScene = "MainScene";
    static constexpr const char* LoadingCharacters = "Loading_Characters";
    static constexpr const char* LevelManager = "LevelManager";
    static constexpr const char* LoadingMainMenu = "Loading_mm";
};

}  // namespace menus

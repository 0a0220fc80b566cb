/*
 * Parses the arguments, answers a bad command line or an information request at once, and
 * otherwise starts the game with the parsed settings.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "app/Settings.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::ParseResult parsed = game::parseSettings(args);
    if (!parsed.error.empty()) {
        std::cerr << "game: " << parsed.error << "\n\n" << game::usage();
        return 2;
    }
    // With several of these flags set, the first in this order wins.
    if (parsed.settings.showHelp) {
        std::cout << game::usage();
        return 0;
    }
    if (parsed.settings.showVersion) {
        std::cout << game::kGameTitle << " " << game::kGameVersion << "\n";
        return 0;
    }
    if (parsed.settings.showTypes) {
        std::cout << game::typeList() << "\n";
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // If this returns, main ends without a return statement, which C++ defines as 0.
    game::runGameInBrowser(parsed.settings);
#else
    return game::runGame(parsed.settings);
#endif
}

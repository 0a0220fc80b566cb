"""The game's identifiers, which the content scripts write into scenes from here only:
the application identifier the promotion catalog lists, the ad networks' identifiers
and rewards, the saved key of the coins and the number of missions. (The game's own
build names its store identifier in src/level/CMakeLists.txt, GAME_APP_ID.)
"""

MISSION_COUNT = 20

# The ad identifiers and rewards are the game's editor values at the networks.
AD_APP_ID = "skyline-giants-app"
# The game's own application identifier, as the promotion catalog lists it.
PACKAGE_NAME = "org.example.skylinegiants"
AD_UNITS = {
    "banner": "skyline-giants/banner",
    "interstitial": "skyline-giants/interstitial",
    "rewardedinterstitial": "skyline-giants/rewarded-interstitial",
    "rewardedvideo": "skyline-giants/rewarded-video",
    "bigbanner": "skyline-giants/medium-rectangle",
}
VIDEO_AD_ID = "4021987"
COIN_KEY = "Score"

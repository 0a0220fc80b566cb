"""The objects every scene holds (the ads manager, the banners, the interstitial and the music
tagged "sound"): the first copy lives for the run, later copies remove themselves.
"""

from game_identity import AD_APP_ID, AD_UNITS, COIN_KEY, VIDEO_AD_ID
from scene_nodes import Node, Ref
from ui_nodes import binding, label, rect, stretch


def persistent_objects():
    """The objects every scene holds a copy of: the first copy lives for the
    run, a later one removes itself in its first frame (one tag each)."""
    ads = Node("AdsManager", tag="AdsManager").comp("DontDestroOnload").comp("DontDestroyonload")
    ads.comp("InterstitialAds", AdUnitId=AD_UNITS["interstitial"])
    ads.comp("InterstitialRewarded", AdUnitID=AD_UNITS["rewardedinterstitial"])
    ads.comp("RewardedVideo", AdUnit=AD_UNITS["rewardedvideo"], RewardPlayerPreference=COIN_KEY, AmountOfReward=100)
    ads.comp("videoAdManager", VideoAdId=VIDEO_AD_ID, RewardPlayerPreference=COIN_KEY, AmountOfReward=50)
    ads.comp("StartInitilaze")
    banner = Node("BigBannerAd", tag="BigBannerAd").comp("DontDestroOnload").comp("DontDestroyonload")
    banner.comp("BigBannerAd", adUnitId=AD_UNITS["bigbanner"], Appid=AD_APP_ID)
    # The full-screen promotion: a canvas over everything, its panel hidden
    # until the ad layer has it show a game (the close button two seconds later).
    promo = Node("Interstitial", tag="Interstitial").comp("DontDestroOnload").comp("DontDestroyonload")
    promo.comp("Canvas", sortingOrder=50)
    panel_node = stretch(promo, "Panel", active=False)
    panel_node.comp("Image", color=[0.02, 0.03, 0.06, 0.96])
    picture = rect(panel_node, "Picture", (0.5, 0.5), (-330, 0), (540, 960))
    picture.comp("Image", color=[1, 1, 1, 1])
    label(panel_node, "Title", "MORE FROM OUR STUDIO", 44, (1, 0.9, 0.5), anchor=(0.5, 0.5),
          pos=(420, 260), box=(760, 70))
    name = label(panel_node, "Name", "", 84, (1, 1, 1), anchor=(0.5, 0.5), pos=(420, 140), box=(760, 120))
    install = rect(panel_node, "Install", (0.5, 0.5), (420, -90), (520, 130))
    install.comp("Image", color=[0.25, 0.7, 0.3, 1])
    install.comp("Text", text="INSTALL NOW", fontSize=56, color=[1, 1, 1, 1])
    install.comp("Button", onClick=[binding(promo, "Kelbo_Ads", "InstallNow")])
    close = rect(panel_node, "Close", (1, 1), (-70, -70), (90, 90), active=False)
    close.comp("Image", color=[0.75, 0.3, 0.2, 1])
    close.comp("Text", text="X", fontSize=50, color=[1, 1, 1, 1])
    close.comp("Button", onClick=[binding(promo, "Kelbo_Ads", "Cross")])
    promo.comp("Kelbo_Ads", MainImage=Ref(picture), Name=Ref(name), interstitialPanel=Ref(panel_node),
               CrossButton=Ref(close))
    music = Node("Music", tag="sound").comp("Dontdestroyonload_sound")
    music.comp("AudioSource", clip="music", loop=True, playOnAwake=True, volume=0.6)
    return [ads, banner, promo, music]

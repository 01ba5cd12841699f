// The text keys of the language tables: every text the screens show through the localization framework.
// Each constant's value is its key, spelled exactly as the tables spell it (case matters).
#pragma once

#include <array>
#include <string_view>

namespace Ostrelle::Plus {

struct TextKeys {
    // Read by code.
    static constexpr std::string_view TxtBestNum = "TxtBestNum";
    static constexpr std::string_view ShareMsg = "ShareMsg";
    static constexpr std::string_view NoticeTitle = "NoticeTitle";
    // The number has two digits in the key itself, so a key put together at run time would need
    // the leading zero: Notice01, not Notice1.
    static constexpr std::string_view Notice01 = "Notice01";
    static constexpr std::string_view Notice02 = "Notice02";
    static constexpr std::string_view Notice03 = "Notice03";
    static constexpr std::string_view Notice04 = "Notice04";
    // Carried by labels of the layout.
    static constexpr std::string_view AppName = "AppName";
    static constexpr std::string_view BtnContinue = "BtnContinue";
    static constexpr std::string_view BtnDownload = "BtnDownload";
    static constexpr std::string_view BtnFollow = "BtnFollow";
    static constexpr std::string_view BtnLanguage = "BtnLanguage";
    static constexpr std::string_view BtnLater = "BtnLater";
    static constexpr std::string_view BtnNever = "BtnNever";
    static constexpr std::string_view BtnNewGame = "BtnNewGame";
    static constexpr std::string_view BtnNow = "BtnNow";
    static constexpr std::string_view BtnOpen = "BtnOpen";
    // Capital U here, small u in TxtRateus below: two separate keys, and neither spelling can
    // stand in for the other.
    static constexpr std::string_view BtnRateUs = "BtnRateUs";
    static constexpr std::string_view BtnRestart = "BtnRestart";
    static constexpr std::string_view BtnShare = "BtnShare";
    // Heads the language picker's dialog; BtnLanguage is a key of its own.
    static constexpr std::string_view TitleLanguage = "TitleLanguage";
    static constexpr std::string_view TitleRecall = "TitleRecall";
    static constexpr std::string_view TxtBest = "TxtBest";
    static constexpr std::string_view TxtBomb = "TxtBomb";
    static constexpr std::string_view TxtClear = "TxtClear";
    // The small c belongs to the key. The close buttons of both the language picker and the ad
    // card use it, so a changed text shows in both places.
    static constexpr std::string_view Txtclose = "Txtclose";
    static constexpr std::string_view TxtDelete = "TxtDelete";
    static constexpr std::string_view TxtFreeCoins = "TxtFreeCoins";
    static constexpr std::string_view TxtGameOver = "TxtGameOver";
    static constexpr std::string_view TxtHelp = "TxtHelp";
    static constexpr std::string_view TxtOpenLink = "TxtOpenLink";
    static constexpr std::string_view TxtRateus = "TxtRateus";
    static constexpr std::string_view TxtRecall = "TxtRecall";
    static constexpr std::string_view TxtScore = "TxtScore";
    static constexpr std::string_view TxtSetting = "TxtSetting";

    // Texts of our own screens: best-score badge, quit prompt, ad cards, share notices, settings.
    static constexpr std::string_view TxtNewBest = "TxtNewBest";
    static constexpr std::string_view TxtQuitTitle = "TxtQuitTitle";
    static constexpr std::string_view TxtQuitBody = "TxtQuitBody";
    static constexpr std::string_view BtnStay = "BtnStay";
    static constexpr std::string_view BtnQuit = "BtnQuit";
    static constexpr std::string_view TxtAd = "TxtAd";
    static constexpr std::string_view TxtAdCloseIn = "TxtAdCloseIn";  // {0}: seconds left
    static constexpr std::string_view TxtAdReward = "TxtAdReward";
    static constexpr std::string_view TxtSavedTo = "TxtSavedTo";  // {0}: where the picture went
    static constexpr std::string_view TxtCopied = "TxtCopied";
    static constexpr std::string_view TxtSoundOn = "TxtSoundOn";
    static constexpr std::string_view TxtSoundOff = "TxtSoundOff";
    static constexpr std::string_view BtnMore = "BtnMore";
    static constexpr std::string_view TxtPalette = "TxtPalette";
    // The playfield's guidance: the first game's lesson, where a drag starts, why an aim is refused.
    static constexpr std::string_view TxtHintAim = "TxtHintAim";
    static constexpr std::string_view TxtHintStart = "TxtHintStart";
    static constexpr std::string_view TxtAimFlat = "TxtAimFlat";
    static constexpr std::string_view TxtAimWall = "TxtAimWall";
    static constexpr std::string_view TxtUnsaved = "TxtUnsaved";  // progress cannot be saved (full disk)
    // Shown by the browser page, not a screen: the game is open in another of the browser's tabs.
    static constexpr std::string_view TxtOtherTab = "TxtOtherTab";

    // Every key above, for checks that a language table is complete.
    static constexpr std::array<std::string_view, 55> All = {
        TxtBestNum,  ShareMsg,     NoticeTitle, Notice01,   Notice02,    Notice03,  Notice04,
        AppName,     BtnContinue,  BtnDownload, BtnFollow,  BtnLanguage, BtnLater,  BtnNever,
        BtnNewGame,  BtnNow,       BtnOpen,     BtnRateUs,  BtnRestart,  BtnShare,  TitleLanguage,
        TitleRecall, TxtBest,      TxtBomb,     TxtClear,   Txtclose,    TxtDelete, TxtFreeCoins,
        TxtGameOver, TxtHelp,      TxtOpenLink, TxtRateus,  TxtRecall,   TxtScore,  TxtSetting,
        TxtNewBest,  TxtQuitTitle, TxtQuitBody, BtnStay,    BtnQuit,     TxtAd,     TxtAdCloseIn,
        TxtAdReward, TxtSavedTo,   TxtCopied,   TxtSoundOn, TxtSoundOff, BtnMore,   TxtPalette,
        TxtHintAim,  TxtHintStart, TxtAimFlat,  TxtAimWall,  TxtUnsaved,  TxtOtherTab,
    };
};

}  // namespace Ostrelle::Plus

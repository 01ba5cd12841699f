/*
 * Shows the ad network's full-screen ads from the house-ad list. Awake registers the card as the
 * network's screen; OpenCard then picks an ad, resets the card through UpdateCard and pushes it as
 * a dialog, and CloseCard undoes that. A tap on the close button only calls the callback given to
 * OpenCard, so the network decides when the card goes.
 */
#include "services/AdCard.h"

#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "screens/TextKeys.h"

namespace Ostrelle::Plus {

using namespace Common;

AdCard::~AdCard() {
    // A card that woke later may have taken the pointer over, and it then keeps it.
    if (instance == this) instance = nullptr;
    Services::Get<IAdNetwork>().SetCardScreen(nullptr);
}

void AdCard::Awake() {
    instance = this;
    Services::Get<IAdNetwork>().SetCardScreen(this);
}

void AdCard::OpenCard(AdFormat format, std::uint32_t creative, std::function<void()> close) {
    if (!UI) return;
    close_ = std::move(close);
    format_ = format;
    earned_ = false;
    // No countdown value equals -1, so the first update always writes the text, even if the
    // previous ad ended on the same second.
    shownSeconds_ = -1;
    // The remainder keeps the index in range: with 3 house ads, creative 7 shows entry 1. An empty
    // list gives -1, which blanks the title and icon and makes Download stop early.
    shown_ = houseAds.empty() ? -1 : int(creative % houseAds.size());
    if (title) title->SetText(shown_ >= 0 ? houseAds[std::size_t(shown_)].name : "");
    if (icon) icon->texture = shown_ >= 0 ? houseIcons.At(std::size_t(shown_)) : nullptr;
    const bool rewarded = format == AdFormat::Rewarded;
    if (rewardNote) rewardNote->SetActive(rewarded);
    if (progressBar) progressBar->SetActive(true);
    if (closeBtn) closeBtn->SetActive(false);
    if (countdown) countdown->Object().SetActive(true);
    UpdateCard(0, 0, false, false);
    UI->SetActive(true);
    // The back key does nothing on the card, close button or not: the card's own close is the one way out, so
    // a stray key can neither skip a reward nor leave a card half-closed over the game.
    GetScene().dialogs.Push(*UI, true);
}

void AdCard::UpdateCard(float secondsLeft, float progress, bool closable, bool rewardEarned) {
    if (!UI) return;
    earned_ = rewardEarned;
    if (closeBtn && closeBtn->ActiveSelf() != closable) closeBtn->SetActive(closable);
    if (countdown) {
        if (countdown->Object().ActiveSelf() == closable) countdown->Object().SetActive(!closable);
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is up. The text
        // is rewritten only when this whole number changes.
        const int seconds = int(std::ceil(std::max(0.0f, secondsLeft)));
        if (!closable && seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            countdown->SetFormat(TextKeys::TxtAdCloseIn, seconds);
        }
    }
    if (progressFill) progressFill->anchorMax.x = std::clamp(progress, 0.0f, 1.0f);
    // The note stands for a reward still to be earned, so it hides once earned; an interstitial's
    // note stays off as OpenCard left it.
    if (rewardNote && format_ == AdFormat::Rewarded && rewardNote->ActiveSelf() == rewardEarned)
        rewardNote->SetActive(!rewardEarned);
}

void AdCard::CloseCard() {
    close_ = nullptr;
    if (!UI) return;
    UI->SetActive(false);
    GetScene().dialogs.Pop(*UI);
}

void AdCard::Close() {
    // The network closes the card from inside this call, which clears close_.
    std::function<void()> close = close_;
    // Empty once CloseCard has run, so a further tap does nothing.
    if (close) close();
}

void AdCard::Download() {
    if (shown_ < 0) {
        Log::Info("ad card: the ad shown has no store link to open");
        return;
    }
    const std::string& link = houseAds[std::size_t(shown_)].aaddres;
    if (AppInfo::IsOpenableLink(link))
        Services::Links().OpenURL(link);
    else
        Log::Warn("ad card: \"{}\" is not a link we open", link);
}

}  // namespace Ostrelle::Plus

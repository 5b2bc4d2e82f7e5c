/*
 * Draws a shop cell from a given status and turns a pointer press into a selection or a refusal.
 * SetDefaultStatus keeps the status it is given, and Press and isLocked judge by that copy rather
 * than by the store, so a cell has to be refreshed whenever its stored status changes.
 */
#include "game/meta/ShopItem.h"

#include "game/meta/ShopController.h"
#include "game/meta/UIManager.h"
#include "game/services/SFXMenager.h"

namespace hl {

namespace {

void Show(const ObjectRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void ShopItem::SetDefaultStatus(ItemStatus _itemStatus) {
    itemStatus_ = _itemStatus;
    switch (_itemStatus) {
        case ItemStatus::Locked:
            Show(lockedBG, true);
            Show(itemLockedIcon, true);
            break;
        case ItemStatus::Unlocked:
            if (itemType == ItemType::Character) {
                Show(lockedBG, true);
                Show(itemLockedIcon, true);
            } else {
                Show(unlockBG, true);
                Show(itemIcon, true);
                Show(lockedBG, false);
            }
            break;
        case ItemStatus::Obtained:
            Show(itemIcon, true);
            Show(lockedBG, false);
            Show(unlockBG, false);
            // Clears the border left by an earlier selection or by the random unlock's highlight.
            Show(selectBorder, false);
            break;
        case ItemStatus::Selected:
            Show(itemIcon, true);
            Show(selectBorder, true);
            Show(lockedBG, false);
            Show(unlockBG, false);
            break;
    }
}

bool ShopItem::isLocked() const {
    // A character not yet owned shows its padlock too: only the random unlock gives it.
    return itemStatus_ == ItemStatus::Locked ||
           (itemType == ItemType::Character && itemStatus_ == ItemStatus::Unlocked);
}

void ShopItem::Press() {
    ShopController* shop = ShopController::instance;
    if (!shop) return;
    // During the random unlock a press makes neither the click nor the refusal; SelectWeapon and
    // the character test below then ignore it as well.
    if (!shop->isRandomSystemActive) {
        if (isLocked()) {
            if (UIManager* ui = UIManager::Instance) ui->RefuseTap(transform());
            return;
        }
        if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayClickSound();
    }
    if (itemType == ItemType::Weapon) {
        shop->SelectWeapon(itemIndex, itemStatus_);
        return;
    }
    // Pressing the character already in use gives the click sound but changes nothing.
    if (itemStatus_ == ItemStatus::Obtained && !shop->isRandomSystemActive &&
        itemIndex != shop->selectedCharacterItem)
        shop->ChangeSelectedCharacter(itemIndex);
}

void ShopItem::OnPointerDown(const PointerEventData&) {
    Press();
}

}  // namespace hl

#pragma once
#include "game/meta/ItemStatus.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

namespace hl {

enum class ItemType : int { Weapon = 0, Character = 1 };

// One cell of the shop: shows its item's status and hands presses to the shop.
class ShopItem final : public Component, public IPointerDownHandler {
  public:
    ItemType itemType = ItemType::Weapon;
    ObjectRef<GameObject> selectBorder;  // also the random unlock's running highlight
    ObjectRef<GameObject> unlockBG;      // a weapon to be had for a video
    ObjectRef<GameObject> lockedBG;
    ObjectRef<GameObject> itemIcon;
    ObjectRef<GameObject> itemLockedIcon;
    int itemIndex = 0;  // weapon (gun slot) or character set index

    // Shows the cell's parts for status; parts the status does not name keep their state.
    void SetDefaultStatus(ItemStatus _itemStatus);
    // A press on the cell: a weapon goes to the shop's selection, an owned character other
    // than the current one becomes the crowd's; a locked item shakes with the refusal sound.
    void Press();
    void OnPointerDown(const PointerEventData& data) override;

    ItemStatus itemStatus() const { return itemStatus_; }
    // Shown with its padlock: a locked weapon, or a character not owned.
    bool isLocked() const;

  private:
    ItemStatus itemStatus_ = ItemStatus::Locked;  // as last shown
};

}  // namespace hl

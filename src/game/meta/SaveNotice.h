#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hl {

class Text;

// A small notice over the game while its progress cannot be saved: shown as long as the store
// holds values whose writes failed, gone once a retry has saved them. Sits on an always-active
// UI element; `notice` is the hidden element it shows, `noticeText` the text on it ("progress
// could not be saved", from the string table).
class SaveNotice final : public Component {
  public:
    ObjectRef<GameObject> notice;
    ObjectRef<Text> noticeText;

    // From the first moment of a scene load too: a level's reload must not blink it away.
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
};

}  // namespace hl

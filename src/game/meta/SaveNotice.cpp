/*
 * Polls the store's count of unsaved values and switches the notice only when its visibility
 * disagrees, setting its text first.
 */
#include "game/meta/SaveNotice.h"

#include "platform/data/StringTable.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace hl {

void SaveNotice::Refresh() {
    const bool unsaved = SaveStore::UnsavedCount() > 0;
    if (!notice || notice->activeSelf() == unsaved) return;
    if (noticeText) noticeText->text = Localize("notice.unsaved");
    notice->SetActive(unsaved);
}

}  // namespace hl

/*
 * Fills the local and remote halves of a conflict row from the client and server versions of one
 * category, after the base cell has done its own setup.
 */
#include "Classes/UI/More/Sync/ConflictTypeCell.h"

#include "Classes/Model/LogCategory.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "Classes/UI/Common/UIColorExtension.h"

void ConflictTypeCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  ConflictCell::setupWithConflict(conflict);
  auto fill = [](const Ref<SyncObject>& version, PixelPerfectView& icon, ui::Label& name) {
    auto type = std::dynamic_pointer_cast<LogCategory>(version);
    // A version that is null or of another type leaves its half as the base class set it.
    if (!type) return;
    icon.setImage(
        ImageManager::sharedInstance().imageForGuid(type->imageGuid, colorWithRGB(type->color)));
    name.text = type->name.value_or("");
  };
  fill(conflict->clientObject, *iconViewLocal, *nameLocal);
  fill(conflict->serverObject, *iconViewRemote, *nameRemote);
}

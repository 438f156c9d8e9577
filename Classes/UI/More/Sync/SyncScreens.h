// What the More tab needs to open the synchronisation and backup screens, and the alert helpers
// these screens share. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Ref.h"

namespace ui {
class ViewController;
}

// The Synchronization screen (account, sign-in and sign-up, manual synchronisation).
Ref<ui::ViewController> makeSyncController();
// The backup list (create, rename, delete, restore and mail backups).
Ref<ui::ViewController> makeBackupsController();

namespace syncscreens {

// "Cancel" plus one action button; the action runs `onAction`.
void confirm(ui::ViewController& from, const std::string& title, const std::string& message,
             const std::string& actionTitle, std::function<void()> onAction);
// An alert with one button, presented from `from`.
void alert(ui::ViewController& from, const std::string& title, const std::string& message,
           const std::string& button);
// The same, presented over whatever the key window shows: for replies that arrive after the
// screen that asked has gone.
void alertFromKeyWindow(const std::string& title, const std::string& message);
// Whether the device is not a phone (the larger layouts).
bool largeIdiom();
// A network request or long file operation begins or ends: the idle timer and the overlay.
void beginBusy(const std::string& status);
void endBusy();

}  // namespace syncscreens

// Connects the application delegate to the device and extension services of this machine: the
// widgets, the Live Activity manager, the watch session (with the paired watch played by a local
// counterpart), the private cloud database that keeps the push subscriptions, and the rating
// prompt, and the device's question before its social accounts are read. Also gives the shell
// the "watch" command, with which a person acts as the watch app, "accounts", which keeps the
// device's social accounts, and "sleep", which lets real time pass for answers from the network.
// Puts the application's Live Activities on the lock screen, their buttons pressable.
// Called once by the executable, before launch. Main thread only.
#pragma once

class ZentrelAppDelegate;
namespace ui {
class Shell;
}

class DeviceBridge {
 public:
  static void install(ZentrelAppDelegate& delegate);
  static void addShellCommands(ui::Shell& shell);
  // Waits for the watch session that the launch started in the background, so the process never
  // ends in the middle of it.
  static void settle();
};

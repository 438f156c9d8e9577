// The icon import uses the system's document picker (offering PNG files).
#pragma once
#include "platform/uikit/DocumentPickerViewController.h"

using DocumentPickerViewController = ui::DocumentPickerViewController;

// Installs the About area into the rest of the application: the More tab's About and Help rows,
// the migration notice of the sync screen and the privacy page of the sign-up screen. The
// application's start-up calls it once; calling it again changes nothing. Main thread only.
#pragma once

void registerAboutScreens();

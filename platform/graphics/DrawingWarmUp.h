// Loading the drawing libraries and the faces text is drawn in takes about a tenth of a second,
// all of it before a window's first frame can show. A process about to open a window starts that
// loading on a thread of its own while it does the rest of its start (the application's launch,
// the display's connection); the first text laid out afterwards stops the thread after the face it
// is loading and takes over the fonts it loaded, so nothing is loaded twice and the first frame
// loads what it still needs itself.
#pragma once

namespace ui {

// Starts the loading; once per process (later calls do nothing).
void startDrawingWarmUp();

// Called before each layout of text: on the first call after startDrawingWarmUp, waits for the
// loading and makes its fonts the calling thread's own. Cheap when there is nothing to take over.
void adoptWarmedDrawing();

// Makes Pango read the locale's name for its default language now (once per process; it keeps
// what it read). For a thread about to switch the process's locale for a moment: no other thread
// then reads the name while the switch frees it. Loads the drawing libraries.
void readDrawingLanguage();

}  // namespace ui

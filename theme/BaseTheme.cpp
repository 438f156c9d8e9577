/*
 * Runs the ApplicationTheme(true) constructor first, then sets cellMargin to zero over it.
 */
#include "theme/BaseTheme.h"

BaseTheme::BaseTheme() : ApplicationTheme(true) { cellMargin = 0; }

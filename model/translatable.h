#pragma once

// Marks a text that the window shows in the user's language: lupdate collects the pair (context,
// text) from the marker, and the window looks the text up under that context where it shows it.
// The text itself stays the Japanese one, which is what a start without a translation shows.
// This is Qt's own definition, for the modules that do not use Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

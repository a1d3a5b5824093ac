#pragma once
#include "AmbFont.h"

#include <QtCore/QString>

class QLineEdit;

// The edit's selected text, or its whole text when nothing is selected, to the clipboard;
// nothing for an empty text.
void CopyEditTextToClipboard(QLineEdit* Edit);
// Width in pixels of the trimmed Text in Font, measured for the active window's screen.
int TextWidthInFont(const QString& Text, const TFont& Font);

/*
 * Copies a line edit's text to the clipboard and measures text widths, using the active window's
 * metrics or, with no active window, those of the font alone.
 */
#include "WidgetUtils.h"

#include "StrUtils.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

void CopyEditTextToClipboard(QLineEdit* Edit) {
  if (!Edit) return;
  const QString text = Edit->hasSelectedText() ? Edit->selectedText() : Edit->text();
  if (!text.isEmpty()) CopyTextToClipboard(text);
}

int TextWidthInFont(const QString& Text, const TFont& Font) {
  QWidget* window = QApplication::activeWindow();
  const QFont font = FontToQFont(Font);
  const QFontMetrics metrics = window ? QFontMetrics(font, window) : QFontMetrics(font);
  return metrics.horizontalAdvance(Text.trimmed());
}

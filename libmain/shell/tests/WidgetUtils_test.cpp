#include "StrUtils.h"
#include "WidgetUtils.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

// The selection when there is one, else the whole text; an empty edit leaves the clipboard.
TEST(WidgetUtils, CopyEditTextToClipboard) {
  QString clip = QStringLiteral("прежнее");
  const TClipboardHooks saved = ClipboardHooks();
  ClipboardHooks().SetText = [&](const QString& S) { clip = S; };
  QLineEdit edit;
  CopyEditTextToClipboard(&edit);
  EXPECT_EQ(clip, QStringLiteral("прежнее"));
  edit.setText(QStringLiteral("Счёт 40702"));
  CopyEditTextToClipboard(&edit);
  EXPECT_EQ(clip, QStringLiteral("Счёт 40702"));
  edit.setSelection(0, 4);
  CopyEditTextToClipboard(&edit);
  EXPECT_EQ(clip, QStringLiteral("Счёт"));
  ClipboardHooks() = saved;
}

// Blanks around the text do not count; a longer text is wider.
TEST(WidgetUtils, TextWidthInFont) {
  TFont font;
  font.Name = QStringLiteral("Arial");
  font.Height = -16;
  const int w = TextWidthInFont(QStringLiteral("Итого"), font);
  EXPECT_GT(w, 0);
  EXPECT_EQ(TextWidthInFont(QStringLiteral("  Итого  "), font), w);
  EXPECT_EQ(TextWidthInFont(QString(), font), 0);
  EXPECT_GT(TextWidthInFont(QStringLiteral("Итого к оплате"), font), w);
  EXPECT_EQ(w, QFontMetrics(FontToQFont(font)).horizontalAdvance(QStringLiteral("Итого")));
}

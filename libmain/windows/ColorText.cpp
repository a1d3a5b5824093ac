/*
 * Converts between colour values and their text by scanning one constant table of values and
 * names. ColorToIdent and IdentToColor search that table in opposite directions. ColorToString and
 * StringToColor try them first and fall back on a number when no entry matches. The table is never
 * written, so the functions keep no state and can be called in any order.
 */
#include "ColorText.h"

#include "AmbError.h"

namespace {

struct TColorName {
  // Red is the lowest byte and blue the third: clRed is 0x0000FF, clBlue 0xFF0000.
  TColor Color;
  const char* Name;
};

// The platform's colour set: the sixteen basic colours, four extra ones, the system colours
// and the two special values.
constexpr TColorName kColors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 1, "clBackground"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 5, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clSystemColor | 7, "clMenuText"},
    {clSystemColor | 8, "clWindowText"},
    {clSystemColor | 9, "clCaptionText"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 13, "clHighlight"},
    {clSystemColor | 14, "clHighlightText"},
    {clSystemColor | 15, "clBtnFace"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 17, "clGrayText"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clSystemColor | 22, "cl3DLight"},
    {clSystemColor | 23, "clInfoText"},
    {clSystemColor | 24, "clInfoBk"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clSystemColor | 28, "clGradientInactiveCaption"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 30, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

}  // namespace

bool ColorToIdent(TColor Color, QString& Ident) {
  for (const TColorName& c : kColors)
    if (c.Color == Color) {
      // Ident is written only on a match; otherwise the caller's string stays as it was.
      Ident = QString::fromLatin1(c.Name);
      return true;
    }
  return false;
}

bool IdentToColor(const QString& Ident, TColor& Color) {
  // The text is compared as given, without trimming, and Color is left alone when nothing matches.
  for (const TColorName& c : kColors)
    if (Ident.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      Color = c.Color;
      return true;
    }
  return false;
}

QString ColorToString(TColor Color) {
  QString name;
  if (ColorToIdent(Color, name)) return name;
  // The unsigned cast keeps a value with its top bit set from printing a minus sign. Zeros pad to
  // eight digits: 0x123456 gives "$00123456", which StringToColor reads back.
  return QStringLiteral("$%1").arg(quint32(Color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& Text) {
  TColor color;
  if (IdentToColor(Text, color)) return color;
  // The platform's integer reading: optional sign, decimal, or hexadecimal after "$" or "0x".
  QString s = Text.trimmed();
  bool negative = false;
  // The sign comes off before the prefix is looked at, so "-$10" is read as -16.
  if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
    negative = s.startsWith(QLatin1Char('-'));
    s.remove(0, 1);
  }
  // Stays false when no branch below applies, so empty text or an unknown word ends in the
  // exception.
  bool ok = false;
  qint64 value = 0;
  if (s.startsWith(QLatin1Char('$'))) value = s.mid(1).toLongLong(&ok, 16);
  else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) value = s.mid(2).toLongLong(&ok, 16);
  else if (!s.isEmpty() && s[0].isDigit()) value = s.toLongLong(&ok, 10);
  if (ok && negative) value = -value;
  // Both the signed and the unsigned 32-bit ranges are accepted: "-1" and "4294967295" both become
  // 0xFFFFFFFF.
  if (!ok || value > 0xFFFFFFFFLL || value < -0x80000000LL)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return TColor(quint32(value));
}

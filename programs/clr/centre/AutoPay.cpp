#include "AutoPay.h"

#include <QtCore/QStringList>

bool IsClrBranchCode(int Code) { return (Code >= 1 && Code <= 11) || Code == 20 || (Code >= 100 && Code <= 123); }

int ParseCouCode(const QString& Text) {
  const QString text = Text.toLower();
  // Payers type the marker with Latin o and y or a zero as often as in Cyrillic.
  static const QStringList markers = {QString::fromUtf8("цоу"), QString::fromUtf8("цoy"), QString::fromUtf8("цоy"),
                                      QString::fromUtf8("цoу"), QString::fromUtf8("ц0у"), QString::fromUtf8("ц0y")};
  QString candidate;
  bool found = false;
  for (const QString& m : markers) {
    const int at = int(text.indexOf(m));
    if (at >= 0) {
      candidate = text.mid(at + 3);
      found = true;
      break;
    }
  }
  if (!found) {
    for (const QString& m : {QString::fromUtf8("филиал"), QString::fromUtf8("филиaл")}) {
      const int at = int(text.indexOf(m));
      if (at >= 0) {
        candidate = text.mid(at + 7);
        found = true;
        break;
      }
    }
  }
  if (!found) return 0;
  candidate = candidate.trimmed();
  int i = 0;
  while (i < candidate.size() && !candidate.at(i).isDigit()) ++i;
  int code = 0;
  int digits = 0;
  for (; i < candidate.size() && candidate.at(i) >= QLatin1Char('0') && candidate.at(i) <= QLatin1Char('9') && digits < 9; ++i, ++digits)
    code = code * 10 + (candidate.at(i).unicode() - '0');
  return IsClrBranchCode(code) ? code : 0;
}

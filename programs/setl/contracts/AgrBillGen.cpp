/*
 * Numbers bills for the contracts that carry a signed state and words the result of a run. Skipped
 * contracts are counted, not numbered, so the numbers given out have no gaps.
 */
#include "AgrBillGen.h"

namespace {

// Surrounding blanks are dropped: " 7 " gives 7, while "12a" or an empty text gives 1.
qint64 Counter(const QString& Text) {
  bool ok = false;
  const qint64 v = Text.trimmed().toLongLong(&ok);
  return ok ? v : 1;
}

}  // namespace

std::vector<TAgrBillRow> NumberedBillRows(const std::vector<TAgrBillSource>& Sources, const QString& NumReg, const QString& NumTrb,
                                          qint64 Step, bool FromContract, int& Preliminary) {
  std::vector<TAgrBillRow> rows;
  Preliminary = 0;
  qint64 reg = Counter(NumReg), trb = Counter(NumTrb);
  for (const TAgrBillSource& s : Sources) {
    // Bits 0x10 and 0x20 both clear mark a preliminary contract. With "10" typed, Step 1 and the
    // second of three contracts preliminary, the rows get 10 and 11.
    if ((s.CurStat & 0x30) == 0) {
      ++Preliminary;
      continue;
    }
    if (FromContract) {
      rows.push_back({s.AgrKey, s.AgrNum.trimmed(), s.AgrNum.trimmed()});
    } else {
      rows.push_back({s.AgrKey, QString::number(reg), QString::number(trb)});
      reg += Step;
      trb += Step;
    }
  }
  return rows;
}

QString BillGenerationMessage(int Made, int Preliminary, int ZeroSum) {
  QString text = QStringLiteral("Сформировано=") + QString::number(Made);
  if (Preliminary > 0) text += QStringLiteral("\r\nПредварительных договоров=") + QString::number(Preliminary);
  if (ZeroSum > 0) text += QStringLiteral("\r\nНачислена нулевая сумма=") + QString::number(ZeroSum);
  return text;
}

/*
 * Supplies the captions and field names by which a document's sides are shown and read, and checks
 * dates against the working year. Caption, reference field and code field all go through Pick, so
 * they cannot disagree about which side is meant.
 */
#include "BilSides.h"

#include "AmbSqlIniFile.h"
#include "Prompter.h"

namespace {

// A function-local static is built on its first use, so a call during static initialisation finds
// it ready.
QString& YearSection() {
  static QString section = QStringLiteral("FormYearIni");
  return section;
}

// With FlgDir 1 and FirstSide true the test is true == false, so Second is taken; FirstSide false
// gives First.
void Pick(int FlgDir, bool FirstSide, const char* First, const char* Second, QString& Text) {
  Text = QString::fromUtf8(FirstSide == (FlgDir == 0) ? First : Second);
}

}  // namespace

void PayRecCaption(int FlgDir, bool FirstSide, QString& Text) { Pick(FlgDir, FirstSide, "Плательщик", "Получатель", Text); }
void PayRecSprField(int FlgDir, bool FirstSide, QString& Text) { Pick(FlgDir, FirstSide, "SprPay", "SprRec", Text); }
void PayRecCodeField(int FlgDir, bool FirstSide, QString& Text) { Pick(FlgDir, FirstSide, "CodePay", "CodeRec", Text); }
void DstSrcCaption(int FlgDir, bool FirstSide, QString& Text) {
  Pick(FlgDir, FirstSide, "Грузополучатель", "Грузоотправитель", Text);
}
void DstSrcSprField(int FlgDir, bool FirstSide, QString& Text) { Pick(FlgDir, FirstSide, "SprDst", "SprSrc", Text); }
void DstSrcCodeField(int FlgDir, bool FirstSide, QString& Text) { Pick(FlgDir, FirstSide, "CodeDst", "CodeSrc", Text); }

QString CurrentYearSection() { return YearSection(); }
void SetCurrentYearSection(const QString& Section) { YearSection() = Section; }

bool DateOutsideCurrentYear(TDateTime Date) {
  TAmbIniFile* ini = SettingsStore();
  const int year = ini ? ini->ReadInteger(YearSection(), QStringLiteral("CurrYear"), 0) : 0;
  // No settings store also ends here, so without a working year any date passes.
  if (year == 0) return false;
  int y, m, d;
  Date.DecodeDate(y, m, d);
  if (y == year) return false;
  ShowMessage(QStringLiteral("Дата не соответствует текущему году."));
  return true;
}

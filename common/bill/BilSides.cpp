#include "BilSides.h"

#include "AmbSqlIniFile.h"
#include "Prompter.h"

namespace {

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

bool DateOutsideCurrentYear(TDateTime Date) {
  TAmbIniFile* ini = SettingsStore();
  const int year = ini ? ini->ReadInteger(QStringLiteral("FormYearIni"), QStringLiteral("CurrYear"), 0) : 0;
  if (year == 0) return false;
  int y, m, d;
  Date.DecodeDate(y, m, d);
  if (y == year) return false;
  ShowMessage(QStringLiteral("Дата не соответствует текущему году."));
  return true;
}

#include "PrAnIspBud.h"

#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "Currency.h"
#include "DataSet.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <memory>

namespace {

QString Text(TDataSet* Ds, const char* Name, int Size) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return SqlStrLiteral(f && !f->IsNull() ? f->AsString().trimmed().left(Size) : QString());
}

QString Money(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? SqlCurrExactLiteral(f->AsCurrency()) : QStringLiteral("NULL");
}

}  // namespace

bool SaveAnalysisRows(TDataSet* DataSet, int Reg, const QString& RegName, int Year, int Period) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString where = QStringLiteral(" WHERE CYear=") + SqlIntLiteral(Year) + QStringLiteral(" AND CMonth=") + SqlIntLiteral(Period) +
                        QStringLiteral(" AND Reg=") + SqlIntLiteral(Reg);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*) Cnt FROM BuhAnIspBud") + where});
  const int count = q->Fields(0)->AsInteger();
  q->Close();
  if (count > 0 && !AskYesNo(QStringLiteral("Записи уже есть.Заменить?"), QStringLiteral("Сохранение отчета"), true)) return false;
  QStringList rows;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    TField* nn = DataSet->FindField(QStringLiteral("NN"));
    if (nn && !nn->IsNull() && nn->AsInteger() == 2) continue;
    QStringList v{SqlIntLiteral(Reg), SqlStrLiteral(RegName.left(50)), SqlIntLiteral(Year), SqlIntLiteral(Period), Text(DataSet, "CBC", 20),
                  Text(DataSet, "COSGU", 3), Text(DataSet, "Acc", 255)};
    for (const char* m : {"DT", "KT", "DTend", "KTend", "Kt304", "S401", "Otklon", "Izvesh", "VPer30406", "DT210KT304", "Chk"}) v << Money(DataSet, m);
    rows << QLatin1Char('(') + v.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  // The old rows go only together with the new ones coming in.
  const bool own = !QueryInTransaction(q.get());
  if (own) RunQueryLines(q.get(), false, {QStringLiteral("BEGIN")});
  try {
    RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM BuhAnIspBud") + where});
    for (qsizetype i = 0; i < rows.size(); i += 500)
      RunQueryLines(q.get(), false,
                    {QStringLiteral("INSERT INTO BuhAnIspBud (Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,KT,DTend,KTend,Kt304,S401,Otklon,Izvesh,VPer,"
                                    "DT210KT304,Chk) VALUES"),
                     rows.mid(i, 500).join(QStringLiteral(",\n"))});
    if (own) RunQueryLines(q.get(), false, {QStringLiteral("COMMIT")});
  } catch (...) {
    if (own) RollbackQuietly(q.get());
    throw;
  }
  return true;
}

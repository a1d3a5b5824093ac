/*
 * Prints debit and credit turnovers of the accounting entries that lie behind notices between
 * centres. The constructor sets up the filter fields and the grouping, and FillScript turns the
 * filter into SQL that fills a temporary table, one INSERT for each side of the entry and each way
 * from a notice to its entries. PrepareQuery hands that script over to be run, and BuildQuery then
 * asks for the grouped query. The alias Doc has two meanings: AmbNotice inside the script, the
 * working table in the group and sum fields. A change to a column therefore has to be made in both
 * places.
 */
#include "RepOborByNotice.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "Notice.h"
#include "PrvFilters.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTable = QStringLiteral("tmp_Tmp");

QString S(const QString& Value) { return SqlStrLiteral(Value); }

// The centre's name under Alias, joined on Key; the bare number when there is no centres reference.
QStringList CentreGroup(const QString& Title, const QString& Alias, const QString& Key, const QString& Name) {
  // The parts follow the order title, expression, result name and, where a reference exists, the
  // join that supplies the name. The constructor glues them with semicolons, so the three-part
  // fallback has the same shape as its plain fields such as the date.
  TCouRef* cou = CouRef();
  if (cou && !cou->GetTableName().isEmpty())
    return {Title, cou->QualifiedName(Alias), Name, cou->GetJoin(Alias, Key)};
  return {Title, Key, Name};
}

// One side's case: the joins that reach the entries and the condition it adds.
struct TNoticeCase {
  bool Receiving;
  // Kept in order, because a later join may use the alias of an earlier one, as Prv uses Mov and
  // Mov uses Lst.
  QStringList Joins;
  // Empty where the joins alone pick the right notices.
  QString Condition;
};

// The three sending cases exclude each other through Doc.Table_Id, so a notice's sending entries
// are not counted twice. COALESCE puts a notice with a NULL Table_Id into the first case; a bare
// NOT IN would give NULL and lose it. The receiving cases may all apply to one notice, and
// FillScript adds their sums together. Asset movements are posted per MfMove row, so both movement
// cases go through Mov to reach the entries.
QList<TNoticeCase> Cases() {
  const QString storDoc = S(kNoticeStorDoc), moveDoc = S(kNoticeMfMoveDoc), move = S(QStringLiteral("mfmove"));
  return {
      {false, {QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.Id AND Prv.HTable_Id=") + S(kNoticeTable)},
       QStringLiteral("COALESCE(Doc.Table_Id,'') NOT IN (") + storDoc + QLatin1Char(',') + moveDoc + QLatin1Char(')')},
      {false, {QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.Doc_Id AND Prv.HTable_Id=") + storDoc},
       QStringLiteral("Doc.Table_Id=") + storDoc},
      {false,
       {QStringLiteral("JOIN MfMove Mov ON Mov.DocCode=Doc.Doc_Id"),
        QStringLiteral("JOIN BUHPROV Prv ON Mov.i_key=Prv.HDoc_Id AND Prv.HTable_Id=") + move},
       QStringLiteral("Doc.Table_Id=") + moveDoc},
      {true, {QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.Id AND Prv.HTable_Id=") + S(kDstNoticeTable)}, QString()},
      {true,
       {QStringLiteral("JOIN AmbNoticeDst Lst ON Lst.HdrCode=Doc.Id AND Lst.Table_Id=") + storDoc,
        QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Lst.Doc_Id AND Prv.HTable_Id=") + storDoc},
       QString()},
      {true,
       {QStringLiteral("JOIN AmbNoticeDst Lst ON Lst.HdrCode=Doc.Id AND Lst.Table_Id=") + moveDoc,
        QStringLiteral("JOIN MfMove Mov ON Mov.DocCode=Lst.Doc_Id"),
        QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Mov.i_key AND Prv.HTable_Id=") + move},
       QString()},
  };
}

}  // namespace

// Filter fields use the aliases Doc and Prv, which every INSERT of FillScript joins, so a new
// field on either table needs no change there.
TRepOborByNotice::TRepOborByNotice(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("RepOborByNotice"));
  setWindowTitle(QStringLiteral("Оплата начислений"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  Groups.BaseTable = QStringLiteral("#Tmp Doc");
  Groups.IsGo = true;

  // Counted afresh at each call, so each top-level field goes after those already added and the
  // order of the calls is the order of the fields.
  const auto at = [this] { return FltFieldCount(flt, nullptr); };
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Doc.DateReg"), QString(),
                                                     QStringLiteral("Дата документа"), QStringLiteral("FltDateReg"), at()));
  FltDateReg->SetIsOn(true);
  FltPrvDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Prv.DateReg"),
                                                        QString(), QStringLiteral("Дата проводки"), QStringLiteral("FltPrvDateReg"), at()));
  FltPath = AddAccountFilter(flt, nullptr, at(), QStringLiteral("FltPath"), QStringLiteral("Бал.счёт"), QString(), QStringLiteral("Prv.Deb"),
                             false);
  // Has no column of its own: it holds the sender and recipient conditions and joins them with OR,
  // so that a notice can match by either end.
  auto* cou = static_cast<TFltLook*>(
      CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QStringLiteral("ЦОУ"), QStringLiteral("FltCou"), at()));
  cou->Visible = true;
  cou->Zoomed = true;
  cou->WithOR = true;
  FltCou = cou;
  const int own = OwnCouNo();
  FltCouSrc = AddFltSelect(flt, cou, 0, QStringLiteral("FltCouSrc"), QStringLiteral("Отправитель"), QString(), QStringLiteral("Doc.SrcReg"),
                           kCouRef, false);
  FltCouDst = AddFltSelect(flt, cou, 1, QStringLiteral("FltCouDst"), QStringLiteral("Получатель"), QString(), QStringLiteral("Doc.DstReg"),
                           kCouRef, false);
  if (own != 0) {
    FltCouSrc->SetValue(Variant(std::int64_t(own)));
    FltCouDst->SetValue(Variant(std::int64_t(own)));
  }
  // Comes after the values are set, so the recipient's condition starts switched off whether or
  // not there is an own centre.
  FltCouDst->SetIsOn(false);
  FltDir = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("Dir"), QString(),
                                                        QStringLiteral("Проводки"), QStringLiteral("FltDir"), at()));
  FltDir->SetStrings({QStringLiteral("получателей=0"), QStringLiteral("отправителей=1")});
  FltDir->Value = Variant(std::int64_t(0));
  // There is no Dir column to compare with. FillScript reads the value itself to choose the cases,
  // and as it looks at nothing but the value and the switch, inversion is turned off too.
  FltDir->ToSQL = false;
  FltDir->CanInvert = false;
  FltDir->SetIsOn(true);
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  QStringList groups;
  groups << CentreGroup(QStringLiteral("Отправитель"), QStringLiteral("SrcReg"), QStringLiteral("Doc.SrcReg"), QStringLiteral("SrcRegName"))
                .join(QLatin1Char(';'))
         << CentreGroup(QStringLiteral("Получатель"), QStringLiteral("DstReg"), QStringLiteral("Doc.DstReg"), QStringLiteral("DstRegName"))
                .join(QLatin1Char(';'))
         << QStringLiteral("КБК;Doc.CBC;gCBC") << QStringLiteral("КОСГУ;Doc.COSGU;gCOSGU") << QStringLiteral("Дата;Doc.DateReg;gDateReg")
         << QStringLiteral("Номер;Doc.NumReg;gNumReg");
  Groups.GrpFields().LoadFromStrings(groups);
  for (int i = 0; i < Groups.GrpFields().Count(); ++i) Groups.GrpFields().Items(i)->KeepType = true;
  // A row with entries on one side only has NULL on the other, and the difference would be NULL
  // without COALESCE: a debit of 100 with no credit gives 100-0=100.
  Groups.SumFields().LoadFromStrings({QStringLiteral("Дебет;Doc.DebSum;GDebSum;curr"), QStringLiteral("Кредит;Doc.CreSum;GCreSum;curr"),
                                      QStringLiteral("Дебет-Кредит;COALESCE(Doc.DebSum,0)-COALESCE(Doc.CreSum,0);GDebCre;curr")});
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

// Returns a bare condition, to which FillScript adds WHERE. It extends the form's filter with the
// plan, the budget when one is chosen, and the centres this workplace may see.
void TRepOborByNotice::GetWhere(QString& Text) {
  TFormReport::GetWhere(Text);
  QStringList parts;
  // The brackets keep an OR inside the filter from loosening the conditions joined to it by AND.
  if (!Text.trimmed().isEmpty()) parts << QLatin1Char('(') + Text + QLatin1Char(')');
  parts << PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  if (const int bud = CurrentBudCode(); bud != 0) parts << QStringLiteral("Doc.BudCode=") + SqlIntLiteral(bud);
  // The head body sees every notice, the city head those among its centres, any other centre its own.
  const int own = OwnCouNo();
  // A missing centre counts as 0, so with a positive own number it meets the <= test but not the
  // equality test.
  if (own == kCityHeadCou)
    parts << QStringLiteral("(COALESCE(Doc.SrcReg,0)<=") + SqlIntLiteral(own) + QStringLiteral(" OR COALESCE(Doc.DstReg,0)<=") +
                 SqlIntLiteral(own) + QLatin1Char(')');
  else if (own != kHeadBodyCou)
    parts << QStringLiteral("(COALESCE(Doc.SrcReg,0)=") + SqlIntLiteral(own) + QStringLiteral(" OR COALESCE(Doc.DstReg,0)=") +
                 SqlIntLiteral(own) + QLatin1Char(')');
  Text = parts.join(QStringLiteral(" AND "));
}

// Raw rows go in with IsAll=1 and carry one sum each, DebSum or CreSum; the closing statements
// merge them into rows with IsAll=0 and delete the raw ones.
QStringList TRepOborByNotice::FillScript() {
  const QString t = QStringLiteral("pg_temp.") + kTable;
  // A table left in the session by an earlier run would make CREATE fail. The pg_temp prefix
  // confines the drop to the session's temporary tables, so a permanent table of the same name is
  // not touched.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kTable +
                      QStringLiteral("(IsAll SMALLINT NULL DEFAULT 0, SrcReg INT NULL, DstReg INT NULL, CBC VARCHAR(25) NULL,"
                                     " COSGU CHAR(3) NULL, Id INT NULL, DateReg TIMESTAMP(0) NULL, NumReg VARCHAR(30) NULL,"
                                     " DebSum NUMERIC(19,4) NULL, CreSum NUMERIC(19,4) NULL);")};
  const bool dirOn = FltDir->GetIsOn();
  const int dir = FltDir->Value.ToInt();
  // With the choice switched off both sets of cases run; switched on, its value leaves one set.
  const bool sending = !dirOn || dir == 0;
  const bool receiving = !dirOn || dir == 1;
  for (const QString& side : {QStringLiteral("Deb"), QStringLiteral("Cre")}) {
    // The account filter restricts each side by its own account.
    FltPath->FieldName = QStringLiteral("Prv.") + side;
    // Built once per side, after the account field has been renamed, and shared by all the cases
    // of that side.
    QString where;
    GetWhere(where);
    for (const TNoticeCase& c : Cases()) {
      if (c.Receiving ? !receiving : !sending) continue;
      QString cond = where;
      if (!c.Condition.isEmpty()) cond = cond.isEmpty() ? c.Condition : cond + QStringLiteral(" AND ") + c.Condition;
      QStringList lines{QStringLiteral("INSERT INTO ") + t + QStringLiteral("(IsAll,SrcReg,DstReg,CBC,COSGU,Id,DateReg,NumReg,") + side +
                            QStringLiteral("Sum)"),
                        QStringLiteral("SELECT 1,Doc.SrcReg,Doc.DstReg,Prv.") + side + QStringLiteral("CBC,Prv.") + side +
                            QStringLiteral("COSGU,Doc.Id,Doc.DateReg,Doc.NumReg,SUM(Prv.SumPrv)"),
                        QStringLiteral("FROM AmbNotice Doc")};
      lines << c.Joins;
      if (!cond.isEmpty()) lines << QStringLiteral("WHERE ") + cond;
      // The codes come from the same side as the sum. HAVING drops groups whose entries cancel
      // out, and also those with a NULL sum, since NULL<>0 is not true.
      lines << QStringLiteral("GROUP BY Doc.SrcReg,Doc.DstReg,Prv.") + side + QStringLiteral("CBC,Prv.") + side +
                   QStringLiteral("COSGU,Doc.Id,Doc.DateReg,Doc.NumReg")
            << QStringLiteral("HAVING SUM(Prv.SumPrv)<>0;");
      sql << lines.join(QLatin1Char(' '));
    }
  }
  // Puts back the constructor's column, so the filter does not stay on the credit side after the
  // script is built.
  FltPath->FieldName = QStringLiteral("Prv.Deb");
  // For one notice and the same codes, raw rows (100, NULL) and (NULL, 40) become a single row
  // with debit 100 and credit 40. The SELECT does not see the rows its own INSERT adds, so it sums
  // raw rows only, and the raw rows may be deleted only after it.
  sql << QStringLiteral("INSERT INTO ") + t +
             QStringLiteral("(IsAll,SrcReg,DstReg,CBC,COSGU,Id,DateReg,NumReg,DebSum,CreSum)"
                            " SELECT 0,SrcReg,DstReg,CBC,COSGU,Id,DateReg,NumReg,SUM(DebSum),SUM(CreSum) FROM ") +
             t + QStringLiteral(" GROUP BY SrcReg,DstReg,CBC,COSGU,Id,DateReg,NumReg;")
      << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE IsAll<>0;");
  return sql;
}

void TRepOborByNotice::GetReportId(QString& Text) {
  Text = QStringLiteral("Оборотная ведомость по извещениям");
  if (FltPath->GetIsOn()) Text += QStringLiteral(" по счету ") + FltPath->GetValueShifr();
  // When both dates are switched on, the heading names only the document date, though the entry
  // date still filters.
  if (FltDateReg->GetIsOn())
    Text += QLatin1Char(' ') + FltDateReg->GetValueCaption();
  else if (FltPrvDateReg->GetIsOn())
    Text += QLatin1Char(' ') + FltPrvDateReg->GetValueCaption();
  const int own = OwnCouNo();
  // Without an own centre there is no institution to name, and the heading ends here.
  if (own == 0) return;
  TCustomRef* firms = FirmRef();
  if (!firms) return;
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  q.SetParamCheck(false);
  q.SQL().Assign({QStringLiteral("SELECT ") + firms->QualifiedName(QStringLiteral("Frm")), QStringLiteral("FROM AmbReg Cou"),
                  firms->GetInnerJoin(QStringLiteral("Frm"), QStringLiteral("Cou.FirmCode")),
                  QStringLiteral("WHERE Cou.Id=") + SqlIntLiteral(own)});
  RunQuery(&q, true);
  // The inner join yields no row for a centre without a firm; the name is then empty and the
  // institution's line is left out.
  const QString name = q.Eof() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  if (!name.isEmpty()) Text += QStringLiteral("\r Учреждение: ") + name;
}

void TRepOborByNotice::BuildQuery() {
  BuildGroupedQuery();
}

// The script is generated at each preparation, so the table follows the filter as it stands at
// that moment.
void TRepOborByNotice::PrepareQuery() {
  PrepareOverWorkTable(FillScript(), kTable);
}

void ShowOborByNotice(QWidget* Owner) {
  TRepOborByNotice form(Owner);
  // Keeps the form a separate window although it has a parent widget.
  form.setWindowFlag(Qt::Window, true);
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}

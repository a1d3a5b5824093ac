/*
 * Assembles the data of the write-off acts for one document and starts their printing. PrintActOS4
 * picks a report class and hands it to RunMfDocReport along with a factory for the window that
 * edits the act texts. Each report's Prepare runs PrepareCommon, which empties the report and sets
 * the heading and commission parameters, and then PrepareLines, which adds the row sources; the
 * order matters because of that emptying. Some columns are selected as placeholders, and their
 * text is worked out from the current row by OnGetText hooks set before the query is added as a
 * source.
 */
#include "FormOS_4B.h"

#include "AmbQuery.h"
#include "Currency.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MoneyWords.h"
#include "XLReport.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>

namespace {

const QString kOS4Title = QStringLiteral("Акт о списании объекта основных средств (ОС-4)");
const QString kOS4ATitle = QStringLiteral("Акт о списании автотранспортного средствa (ОС-4A)");
const QString kOS4BTitle = QStringLiteral("Акт о списании групп объектов основных средств (ОС-4б)");

// The key is an int, so it goes into the SQL text as plain digits and needs no quoting.
QString Key(int DocKey) { return QString::number(DocKey); }

// The service term of a written-off card on the current row, from its start in service.
QString MonthText(TDataSet* D) {
  // Only a card with FlgExit = 1 has a term; for other rows the text stays empty.
  if (RowInt(D, QStringLiteral("FlgExit")) != 1) return QString();
  TDateTime start = RowDate(D, QStringLiteral("ActMY"));
  // ActMY is preferred as the start and BegDate stands in when it is empty, the same choice as
  // COALESCE(Mov.ActMY, Mov.BegDate) in the line queries.
  if (start.IsZero()) start = RowDate(D, QStringLiteral("BegDate"));
  return ServiceTermText(start, RowDate(D, QStringLiteral("ExitMY")));
}

}  // namespace

TMfOS_4::TMfOS_4(QObject* Owner) : TMfDocReport(QStringLiteral("OS_4"), kOS4Title, Owner) {}

TMfOS_4::TMfOS_4(const QString& ReportName, const QString& Title, QObject* Owner) : TMfDocReport(ReportName, Title, Owner) {}

// Works out the text of one field from the row its data set stands on. It is static, so the hooks
// need no captured report and only choose the OnlyFirstRowOfCard flag. Names are compared without
// case because the SQL aliases are unquoted and PostgreSQL folds them to lower case.
void TMfOS_4::LineFieldText(TField& Field, QString& Text, bool OnlyFirstRowOfCard) {
  TDataSet* d = Field.DataSet();
  const QString name = Field.FieldName();
  if (name.compare(QLatin1String("NN"), Qt::CaseInsensitive) == 0) {
    // The query selects a constant 0 as NN; the printed number is the row's position, so it
    // follows the query's ORDER BY.
    Text = QString::number(d->RecNo());
  } else if (name.compare(QLatin1String("Month"), Qt::CaseInsensitive) == 0) {
    // A line without characteristics has neither number: its one row is its first.
    const bool first = !OnlyFirstRowOfCard || RowInt(d, QStringLiteral("CardLstNN")) == RowInt(d, QStringLiteral("CardLstMin"));
    // With OnlyFirstRowOfCard, a card whose rows are numbered 2 and 4 has CardLstMin 2: the term
    // appears on row 2 and is blank on row 4.
    Text = first ? MonthText(d) : QString();
  } else if (name.compare(QLatin1String("OfType"), Qt::CaseInsensitive) == 0) {
    // Null counts as 0, and values other than 1 and 2 give an empty text.
    const int t = Field.IsNull() ? 0 : Field.AsInteger();
    Text = t == 1 ? QStringLiteral("Прочие") : t == 2 ? QStringLiteral("Автотранспорт") : QString();
  } else {
    Text = Field.AsString();
  }
}

// A field absent from the query is skipped, so the column list and this list of names can differ
// without an error.
void TMfOS_4::HookLineFields(TDataSet* DataSet) {
  for (const char* n : {"NN", "Month"})
    if (TField* f = DataSet->FindField(QLatin1String(n))) f->OnGetText = [](TField& F, QString& T, bool) { LineFieldText(F, T, false); };
}

// WithComm takes the comment from the document's lines into the heading; OS-4b passes false
// because its rows carry DocComm themselves. Vehicle adds the firm's codes and the date in words.
void TMfOS_4::PrepareCommon(bool WithComm, bool Vehicle) {
  // Parameters and sources of an earlier run are dropped here, so nothing may be added to the
  // report before this call.
  ClearAll();
  // The difference is the credit side's residual value less the debit side's, summed over the
  // lines. With credit cost 50000 and loss 47000 against debit cost 50000 and loss 48000 it is
  // 3000 - 2000 = 1000.
  TAmbQuery* diff = OpenQuery({QStringLiteral("SELECT SUM(COALESCE(Mov.KrCost,0)-COALESCE(Mov.KrLoss,0)-(COALESCE(Mov.DbCost,0)-COALESCE(Mov.DbLoss,0)))"),
                               QStringLiteral("FROM MfMove Mov WHERE Mov.DocCode = ") + Key(DocKey)});
  // SUM over no lines gives null, which becomes a zero amount.
  const Currency delta = diff->Fields(0)->IsNull() ? Currency() : diff->Fields(0)->AsCurrency();
  // DISTINCT folds lines that agree in all selected columns into one row. The outer joins keep the
  // document's row even when it has no lines, subdivision or employee.
  TAmbQuery* head = OpenQuery(
      {QStringLiteral("SELECT DISTINCT Doc.DocNum, Doc.DocDate, ") + (WithComm ? QStringLiteral("Mov.DocComm, ") : QString()) +
           QStringLiteral("Sbd.Name SbdName, ") + EmployeeShortNameExpr(QStringLiteral("Emp")) + QStringLiteral(" EmpName, Emp.TabNum"),
       QStringLiteral("FROM MfMoveDoc Doc LEFT OUTER JOIN MfMove Mov ON Mov.DocCode = Doc.i_key"),
       QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd = Mov.DbSbdCode"),
       QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp = Mov.DbEmpCode"),
       QStringLiteral("WHERE Doc.i_key = ") + Key(DocKey), QStringLiteral("ORDER BY 1, 2, 3")});
  // One row means that the whole document has one subdivision and one person. If a second line
  // names another person there are two rows, and SbdName, EmpName and TabNum are all left blank
  // instead of showing one of several.
  const bool single = head->RecordCount() == 1;
  head->First();
  TAmbQuery* firm = OpenQuery({QStringLiteral("SELECT Name, Okpo, Inn, KPP, FIO, Post FROM Firm WHERE Code = ") + QString::number(OwnFirmCode())});
  AddParam(QStringLiteral("FirmName"), CorrField(firm, QStringLiteral("Name")));
  if (Vehicle) {
    AddParam(QStringLiteral("Okpo"), CorrField(firm, QStringLiteral("Okpo")));
    AddParam(QStringLiteral("INN"), CorrField(firm, QStringLiteral("Inn")));
    AddParam(QStringLiteral("KPP"), CorrField(firm, QStringLiteral("KPP")));
  }
  AddSignParam(QStringLiteral("BossFIO"), CorrField(firm, QStringLiteral("FIO")));
  AddParam(QStringLiteral("BossPost"), CorrField(firm, QStringLiteral("Post")));
  AddParam(QStringLiteral("SbdName"), single ? CorrField(head, QStringLiteral("SbdName")) : QString());
  AddParam(QStringLiteral("EmpName"), single ? CorrField(head, QStringLiteral("EmpName")) : QString());
  AddParam(QStringLiteral("TabNum"), single ? CorrField(head, QStringLiteral("TabNum")) : QString());
  // The number and date belong to the document and are equal in every row, so the first row serves
  // even when the lines differ.
  AddParam(QStringLiteral("DocNum"), CorrField(head, QStringLiteral("DocNum")));
  // The amount is spelled without its sign; the parameter does not tell a gain from a loss.
  AddParam(QStringLiteral("Delta"), MoneyInWordsEx(QString(), false, false, delta.Abs()));
  const TDateTime date = RowDate(head, QStringLiteral("DocDate"));
  // The date is passed as a date value, not as text, and as null when the document has none.
  Report()->SetParam(QStringLiteral("DocDate"), date.IsZero() ? Variant::Null() : Variant(date));
  if (Vehicle) {
    // For 5 March 2024 the text reads \" 05 \" марта 2024г.; without a date the parameter is still
    // set, but empty.
    QString period;
    if (!date.IsZero()) {
      int y, m, d;
      date.DecodeDate(y, m, d);
      period = QStringLiteral("\" ") + DayTwoDigits(d) + QStringLiteral(" \" ") + MonthNameGenitive(m) + QLatin1Char(' ') + QString::number(y) +
               QStringLiteral("г.");
    }
    AddParam(QStringLiteral("Period"), period);
  }
  // With differing comments the first in sort order is printed, since DocComm is the third sort
  // column here.
  if (WithComm) AddParam(QStringLiteral("DocComm"), CorrField(head, QStringLiteral("DocComm")));
  TMfRepCfg* sign = MfRepCfg();
  AddParam(QStringLiteral("MainDol"), sign->MainDol());
  AddParam(QStringLiteral("FirstDol"), sign->MemberDol(1));
  AddParam(QStringLiteral("SecondDol"), sign->MemberDol(2));
  // Members 1 and 2 have parameter names of their own; 3 to 5 are named by number, MemDol3 to
  // MemDol5, and likewise MemFIO3 to MemFIO5 below.
  for (int n = 3; n <= 5; ++n) AddParam(QStringLiteral("MemDol") + QString::number(n), sign->MemberDol(n));
  AddSignParam(QStringLiteral("MainFIO"), sign->MainFIO());
  AddSignParam(QStringLiteral("FirstFIO"), sign->MemberFIO(1));
  AddSignParam(QStringLiteral("SecondFIO"), sign->MemberFIO(2));
  for (int n = 3; n <= 5; ++n) AddSignParam(QStringLiteral("MemFIO") + QString::number(n), sign->MemberFIO(n));
  AddSignParam(QStringLiteral("BuhFIO"), sign->BuhFIO());
  // These texts come from the same configuration that TFormOS_4B::ActCfg returns, and all the
  // write-off acts share it.
  TMfOS_4BRepCfg* cfg = OS4BCfg();
  AddParam(QStringLiteral("Osnovanie"), cfg->Osnovanie());
  AddParam(QStringLiteral("ResOsm"), cfg->ResOsm());
  AddParam(QStringLiteral("PerPrilDoc"), cfg->PerPrilDoc());
  AddParam(QStringLiteral("ResSpis"), cfg->ResSpis());
}

void TMfOS_4::Prepare() {
  PrepareCommon(true, false);
  PrepareLines();
}

void TMfOS_4::PrepareLines() {
  // NN and Month are placeholders for the hooks. FlgExit and ExitMY come from the card and ActMY
  // and BegDate from the line; all four must stay selected because MonthText reads them from the
  // row.
  TAmbQuery* q1 = OpenQuery(
      {QStringLiteral("SELECT 0 NN, ''::text AS Month, Mov.Name, Mov.OfType, Mov.SerNum, Mov.MnfDate, Mov.DbInvNum, Mov.DbAccount, Mov.KrAccount,"),
       QStringLiteral("Mov.DbCost, Mov.DbLoss, COALESCE(Mov.DbCost,0)-COALESCE(Mov.DbLoss,0) DbRest, Mov.ActMY, Mov.BegDate, Card.FlgExit,"
                      " Card.ExitMY, Mov.AmrMY, COALESCE(Mov.ActMY, Mov.BegDate) BuhDate"),
       QStringLiteral("FROM MfMove Mov LEFT OUTER JOIN MFCard Card ON Mov.OfcCode = Card.OfcKey"),
       QStringLiteral("WHERE Mov.DocCode = ") + Key(DocKey), QStringLiteral("ORDER BY Mov.OfcNum, Mov.i_key")});
  HookLineFields(q1);
  AddSource(QStringLiteral("q1"), q1, QStringLiteral("q1_"), true);
  // The characteristics form a separate source with its own range, so their number does not
  // multiply the asset rows of q1.
  AddSource(QStringLiteral("Lgr"), OpenQuery(CharacteristicListSql(DocKey, QStringLiteral("Lst.Name7, Lst.Name8, Lst.Name10, Lst.Name11"))),
            QStringLiteral("Lgr_range"));
}

TMfOS_4A::TMfOS_4A(QObject* Owner) : TMfOS_4(QStringLiteral("OS_4A"), kOS4ATitle, Owner) {}

// Replaces the base list rather than extending it, so NN and Month are repeated here beside
// OfType.
void TMfOS_4A::HookLineFields(TDataSet* DataSet) {
  for (const char* n : {"NN", "Month", "OfType"})
    if (TField* f = DataSet->FindField(QLatin1String(n))) f->OnGetText = [](TField& F, QString& T, bool) { LineFieldText(F, T, false); };
}

void TMfOS_4A::Prepare() {
  PrepareCommon(true, true);
  PrepareLines();
}

void TMfOS_4A::PrepareLines() {
  // MvDate and the year of MnfDate are turned into text in the SQL, with an empty string for a
  // missing date, so the report gets ready texts instead of dates.
  TAmbQuery* q = OpenQuery(
      {QStringLiteral("SELECT 0 NN, ''::text AS Month, Mov.Name, Mov.OfType, COALESCE(to_char(Mov.MvDate, 'DD.MM.YYYY'), '') MvDate, Mov.GosNum,"),
       QStringLiteral("Mov.TpSer||' '||Mov.TPNum Texpasp, Mov.Comm, Mov.SerNum,"
                      " COALESCE(extract(year FROM Mov.MnfDate)::int::text, '') MnfDate,"),
       QStringLiteral("Mov.DbInvNum, Mov.DbAccount, Mov.KrAccount, Mov.DbCost, Mov.DbLoss, COALESCE(Mov.DbCost,0)-COALESCE(Mov.DbLoss,0) DbRest,"),
       QStringLiteral("Mov.ActMY, Mov.BegDate, Card.FlgExit, Card.ExitMY, Mov.AmrMY, COALESCE(Mov.ActMY, Mov.BegDate) BuhDate,"
                      " Av.Name AvName, Mov.SpdCnt, Mov.MoveCnt, Mov.Model"),
       QStringLiteral("FROM MfMove Mov LEFT OUTER JOIN MFCard Card ON Mov.OfcCode = Card.OfcKey"),
       QStringLiteral("LEFT OUTER JOIN reference Av ON Av.Code = Mov.AvType"),
       QStringLiteral("WHERE Mov.DocCode = ") + Key(DocKey), QStringLiteral("ORDER BY Mov.OfcNum, Mov.i_key")});
  HookLineFields(q);
  AddSource(QStringLiteral("q"), q, QString(), true);
  // Only lines that have entries make groups; the groups in account order, the first two printed.
  TAmbQuery* prv = OpenQuery({QStringLiteral("SELECT prv.Deb, prv.Cre, SUM(prv.SumPrv) Sum1"),
                              QStringLiteral("FROM MfMove Mov JOIN BUHPROV prv ON lower(prv.Table_Id) = 'mfmove' AND prv.Doc_Id = Mov.i_key"),
                              QStringLiteral("WHERE Mov.DocCode = ") + Key(DocKey),
                              QStringLiteral("GROUP BY prv.Deb, prv.Cre ORDER BY prv.Deb NULLS FIRST, prv.Cre NULLS FIRST")});
  prv->First();
  // Both sets of parameters are set even when there are fewer groups, the missing ones with empty
  // texts. Entries 01/02 of 100 and 50 and 91/01 of 30 give deb1 = 01, Cre1 = 02 with 150, then
  // deb2 = 91, Cre2 = 01 with 30.
  for (int n = 1; n <= 2; ++n) {
    const bool has = !prv->Eof();
    AddParam(QStringLiteral("deb") + QString::number(n), has ? CorrField(prv, QStringLiteral("Deb")) : QString());
    AddParam(QStringLiteral("Cre") + QString::number(n), has ? CorrField(prv, QStringLiteral("Cre")) : QString());
    const Currency sum = has && !prv->FieldByName(QStringLiteral("Sum1"))->IsNull() ? prv->FieldByName(QStringLiteral("Sum1"))->AsCurrency() : Currency();
    AddParam(QStringLiteral("Sum") + QString::number(n), has ? FormatCurr(QStringLiteral("#,##0.00;;"), sum) : QString());
    if (has) prv->Next();
  }
}

TMfOS_4B::TMfOS_4B(QObject* Owner) : TMfOS_4(QStringLiteral("OS_4B"), kOS4BTitle, Owner) {}

// NN is not hooked here: the query numbers the lines itself, while RecNo would count every
// characteristic row.
void TMfOS_4B::HookLineFields(TDataSet* DataSet) {
  if (TField* f = DataSet->FindField(QStringLiteral("Month"))) f->OnGetText = [](TField& F, QString& T, bool) { LineFieldText(F, T, true); };
}

void TMfOS_4B::Prepare() {
  PrepareCommon(false, false);
  PrepareLines();
}

void TMfOS_4B::PrepareLines() {
  const QString key = Key(DocKey);
  // Wraps a column so that it has a value only on the first characteristic row of its card and is
  // NULL on the others; otherwise the cost would be repeated on each row. A line without
  // characteristics has null on both sides, 0 = 0, and keeps its values.
  auto first = [](const QString& Expr, const QString& Name) {
    return QStringLiteral("CASE WHEN COALESCE(CL.NN,0) = COALESCE(T.CardLstMin,0) THEN ") + Expr + QStringLiteral(" END ") + Name;
  };
  // The characteristic list numbered as one table; each line numbered in card-number order.
  QString name1 = QStringLiteral("COALESCE(CL.Name1,'')");
  // Name1 to Name6 become one text, and an empty part brings no comma: \"Motor\", \"\" and \"2
  // kW\" give \"Motor, 2 kW\".
  for (int i = 2; i <= 6; ++i) {
    const QString n = QStringLiteral("CL.Name") + QString::number(i);
    name1 += QStringLiteral("||CASE WHEN COALESCE(") + n + QStringLiteral(",'')<>'' THEN ', '||") + n + QStringLiteral(" ELSE '' END");
  }
  QString names;
  // These eleven columns are matched by position with the second half of the UNION, so a change in
  // their number or order must be made in both.
  for (int i = 1; i <= 11; ++i) names += QStringLiteral(", MCL.Name") + QString::number(i);
  // Q2 numbers the rows over all cards by Part, Ord and OfcCode, so one card's numbers need not be
  // consecutive. If cards A and B both have entries 1 and 2, the order is A1, B1, A2, B2: B owns 2
  // and 4, and its CardLstMin is 2. The final ORDER BY ends with CL.NN, so the row that carries
  // the line's values comes first in its group.
  TAmbQuery* q1 = OpenQuery(
      {QStringLiteral("WITH Lst0 AS ("),
       QStringLiteral("  SELECT MV.OfcCode, 0 Part, MCL.NN Ord") + names,
       QStringLiteral("  FROM MFMove MV JOIN MFCardLst MCL ON MCL.OfcCode = MV.OfcCode WHERE MV.DocCode = ") + key,
       QStringLiteral("  UNION ALL"),
       QStringLiteral("  SELECT MV.OfcCode, 1, Lst.ID, NULL, NULL, NULL, NULL, NULL, NULL, NULL, Ref.Name, NULL, Ref.Shifr, Lst.Weight::text"),
       QStringLiteral("  FROM MFMove MV JOIN MFDragMet Lst ON Lst.CardKey = MV.OfcCode"),
       QStringLiteral("  LEFT OUTER JOIN reference Ref ON Ref.Code = Lst.VidMet WHERE MV.DocCode = ") + key + QStringLiteral("),"),
       QStringLiteral("Q2 AS (SELECT row_number() OVER (ORDER BY Part, Ord NULLS FIRST, OfcCode) NN, * FROM Lst0),"),
       QStringLiteral("Q1 AS (SELECT Mov.i_key, Mov.OfcCode, row_number() OVER (ORDER BY Mov.OfcNum, Mov.i_key) NN,"),
       QStringLiteral("  (SELECT MIN(Q2.NN) FROM Q2 WHERE Q2.OfcCode = Mov.OfcCode) CardLstMin FROM MfMove Mov WHERE Mov.DocCode = ") + key +
           QStringLiteral(")"),
       QStringLiteral("SELECT ") + first(QStringLiteral("T.NN"), QStringLiteral("NN")) + QStringLiteral(", ''::text AS Month, ") +
           first(QStringLiteral("Mov.Name"), QStringLiteral("Name")) + QStringLiteral(", ") + first(QStringLiteral("Mov.DocComm"), QStringLiteral("DocComm")) +
           QStringLiteral(", ") + first(QStringLiteral("Mov.DbInvNum"), QStringLiteral("DbInvNum")) + QStringLiteral(", ") +
           first(QStringLiteral("Mov.DbCost"), QStringLiteral("DbCost")) + QStringLiteral(", ") + first(QStringLiteral("Mov.DbLoss"), QStringLiteral("DbLoss")) +
           QStringLiteral(", ") + first(QStringLiteral("COALESCE(Mov.DbCost,0)-COALESCE(Mov.DbLoss,0)"), QStringLiteral("DbRest")) + QStringLiteral(","),
       QStringLiteral("Mov.OfType, Mov.SerNum, Mov.DbAccount, Mov.KrAccount, Mov.ActMY, Mov.BegDate, Card.FlgExit, Card.ExitMY, Mov.AmrMY,"
                      " T.CardLstMin, CL.NN CardLstNN,"),
       name1 + QStringLiteral(" Name1, CL.Name7, CL.Name8, CL.Name9, CL.Name11"),
       QStringLiteral("FROM Q1 T JOIN MfMove Mov ON T.i_key = Mov.i_key LEFT OUTER JOIN MFCard Card ON Mov.OfcCode = Card.OfcKey"),
       QStringLiteral("LEFT OUTER JOIN Q2 CL ON Mov.OfcCode = CL.OfcCode"),
       QStringLiteral("ORDER BY Mov.OfcNum, Mov.i_key, CL.NN")});
  HookLineFields(q1);
  AddSource(QStringLiteral("q1"), q1, QStringLiteral("q1_"), true);
}

TFormOS_4B::TFormOS_4B(QWidget* Parent) : TFormCommissionAct(kOS4BTitle, QStringLiteral("Результаты списания"), 5, Parent) {
  setObjectName(QStringLiteral("FormOS_4B"));
  // The fifth pair exists because the constructor asks the base for five members; a smaller number
  // would put index 4 out of range.
  EDol5 = FMembers[4].first;
  EFIO5 = FMembers[4].second;
}

TMfActRepCfg* TFormOS_4B::ActCfg() const { return OS4BCfg(); }

// GroupFlag is tested first, so VehicleFlag has no effect on a group act.
void PrintActOS4(bool GroupFlag, bool VehicleFlag, int DocKey, int Kind) {
  std::unique_ptr<TMfOS_4> rep;
  if (GroupFlag)
    rep = std::make_unique<TMfOS_4B>();
  else if (VehicleFlag)
    rep = std::make_unique<TMfOS_4A>();
  else
    rep = std::make_unique<TMfOS_4>();
  const QString title = rep->Title();
  // The factory captures the flag and title by value and does not depend on the report object. One
  // form class serves all three acts: it takes the chosen report's title and hides POsnovanie for
  // the group act.
  RunMfDocReport(*rep, Kind, DocKey, [GroupFlag, title] {
    auto form = std::make_unique<TFormOS_4B>();
    form->SetRecordTitle(title);
    form->POsnovanie->setVisible(!GroupFlag);
    return form;
  });
}

/*
 * Builds a journal of settlements with one row per correspondent, a column for each document kind
 * that occurs, opening and closing balances, the single documents and a total. PrepareQuery has
 * the work tables built, opens the list over tmp_Report and drops them. BuildReport works in a
 * fixed order, since each step reads what the earlier ones left: documents, kinds, opening
 * balances, turnovers, closing balances, total, then document rows. Because the columns change
 * with the data, BuildReport also fills KindLabels, which SetupFields turns into captions, and
 * RebuildColumns sorts the columns into header bands by the start of their names.
 */
#include "GridMO6Bil.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandLabel.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

// In turn: the documents of the period, the kinds found among them, the opening balances and the
// finished rows. The names are used unquoted, so the server folds them to lower case.
const QString kFltDoc = QStringLiteral("tmp_FltDoc");
const QString kTypeDoc = QStringLiteral("tmp_TypeDoc");
const QString kSaldo = QStringLiteral("tmp_saldo");
const QString kReport = QStringLiteral("tmp_Report");

QString Num(int N) { return QString::number(N); }

// The window reads the ticks and bounds of these filters directly, so an inverted choice would
// have no effect on its statements; inversion is therefore off.
void Expand(TFltField* F) {
  F->Zoomed = true;
  F->CanInvert = false;
}

}  // namespace

TGridMO6Bil::TGridMO6Bil(QWidget* Parent) : TGridPrint(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridMO6Bil"));
  setWindowTitle(BaseCaption());
  UseStandardPrint = false;
  // Both queries have to work over one connection, since temp tables exist only in the session
  // that made them.
  UseWorkQuery(qSelect, QTmp.get());
  AskFilter = true;
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actFilter, actSort}));
  SetStoreColumns(true);

  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("DataReg"));
  FltDateReg->Title = QStringLiteral("Период");
  FltDateReg->ToSQL = false;
  FltDateReg->CanRestored = false;
  Expand(FltDateReg);
  // The period is on from the start, as the statements need both of its bounds.
  FltDateReg->SetIsOn(true);
  TFltField* bil = AddFilterGroup(flt, QStringLiteral("Счета"), QStringLiteral("FltBil"));
  FltBilDir = AddBilDirBitsFilter(flt, bil, QStringLiteral("FlgDir"));
  Expand(FltBilDir);
  FltBilCodeType = AddBilCodeTypeFilter(flt, bil, QStringLiteral("CodeType"));
  TFltField* pay = AddFilterGroup(flt, QStringLiteral("Платежи"), QStringLiteral("FltPay"));
  FltPayDir = AddPayDirBitsFilter(flt, pay, QStringLiteral("FlgDir"));
  Expand(FltPayDir);
  FltPayCodeType = AddPayCodeTypeFilter(flt, pay, QStringLiteral("CodeType"));
  FltCorr = AddBilPayerFilter(flt, QString());
  FltCorr->SetTitle(QStringLiteral("Корреспондент"));
  FltCargo = AddBilConsigneeFilter(flt, QString());
  FltCargo->SetTitle(QStringLiteral("Грузополучатель/Грузоотправитель"));
  // Without such a section FltSrcFin stays null, hence the null tests in the loop below and in
  // SideCondition.
  if (TBilCustomSection* s = BilSectionOrNull(); s && s->HasPaySrcFin())
    FltSrcFin = AddSrcFinFilter(flt, nullptr, -1, QStringLiteral("COALESCE(SrcFin,0)"));
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Place"));
  FltPayPlace = AddPayPlaceFilter(flt, nullptr, QStringLiteral("Place"));
  // The window writes every condition itself, side by side.
  for (TFltField* f : {static_cast<TFltField*>(FltBilDir), static_cast<TFltField*>(FltBilCodeType), static_cast<TFltField*>(FltPayDir),
                       static_cast<TFltField*>(FltPayCodeType), static_cast<TFltField*>(FltCorr), static_cast<TFltField*>(FltCargo),
                       static_cast<TFltField*>(FltSrcFin), static_cast<TFltField*>(FltBilPlace), static_cast<TFltField*>(FltPayPlace)})
    if (f) f->ToSQL = false;
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  // The labels kept in members get their text in BeforePrintGrid or keep the one given here;
  // LDateProp's text is only a pattern until then.
  LMOShifr = FormLineLabel(TitlePP, "LMOShifr", QStringLiteral("Журнал операций"), 160, 4, 420, taCenter);
  LMOName = FormLineLabel(TitlePP, "LMOName", QStringLiteral("расчетов с поставщиками и подрядчиками"), 160, 22, 420, taCenter);
  LDateProp = FormLineLabel(TitlePP, "LDateProp", QStringLiteral("за MMMM YYYY г."), 160, 40, 420, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("КОДЫ"), 620, 4, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Форма 408 по ОКУД"), 470, 22, 146, taRightJustify);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("0504613"), 620, 22, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Дата"), 500, 40, 116, taRightJustify);
  LDate = FormLineLabel(TitlePP, "LDate", QString(), 620, 40, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Учреждение (централизованная бухгалтерия)"), 4, 58, 300);
  LFirmName = FormLineLabel(TitlePP, "LFirmName", QString(), 306, 58, 190);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ОКПО"), 500, 58, 116, taRightJustify);
  LFirmShifr = FormLineLabel(TitlePP, "LFirmShifr", QString(), 620, 58, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Источник финансирования"), 4, 76, 200);
  LBud = FormLineLabel(TitlePP, "LBud", QString(), 210, 76, 286);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Раздел, подраздел"), 4, 94, 200);
  FormLineLabel(TitlePP, "LSecName", QString(), 210, 94, 286);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ФКР"), 500, 94, 116, taRightJustify);
  FormLineLabel(TitlePP, "LSecShifr", QString(), 620, 94, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Целевая статья"), 4, 112, 200);
  FormLineLabel(TitlePP, "LCCSName", QString(), 210, 112, 286);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по КЦСР"), 500, 112, 116, taRightJustify);
  FormLineLabel(TitlePP, "LCCSShifr", QString(), 620, 112, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Вид расхода"), 4, 130, 200);
  FormLineLabel(TitlePP, "LCTRName", QString(), 210, 130, 286);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ВКР"), 500, 130, 116, taRightJustify);
  FormLineLabel(TitlePP, "LCTRShifr", QString(), 620, 130, 100, taCenter);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("Единица измерения: руб."), 4, 148, 250);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("по ОКЕИ"), 500, 148, 116, taRightJustify);
  FormLineLabel(TitlePP, nullptr, QStringLiteral("383"), 620, 148, 100, taCenter);
  // The rows of labels step by 18 from 4 down to 148, so the last one ends near 166, within the
  // 172. Another row needs a greater height.
  TitlePP->resize(TitlePP->width(), 172);
  JournalSignatureLabels(FooterPP);
  FormLineLabel(FooterPP, nullptr, QStringLiteral("Приложение на "), 4, 88, 110);
  FormLineLabel(FooterPP, "LSheets", QString(), 116, 88, 40, taCenter);
  FormLineLabel(FooterPP, nullptr, QStringLiteral("листах"), 160, 88, 60);
  FooterPP->resize(FooterPP->width(), 112);
  // Three lines, for the deepest header: side, group of kinds, kind.
  Grid->HeaderLines = 3;
  CollectActions();
  resize(1100, 520);
}

TGridMO6Bil::~TGridMO6Bil() = default;

QStringList TGridMO6Bil::WorkTables() { return {kReport, kSaldo, kTypeDoc, kFltDoc}; }

QString TGridMO6Bil::BaseCaption() const { return QStringLiteral("Журнал операций расчетов с поставщиками и подрядчиками (по типам)"); }

// On creation the section's direction is ticked for invoices and payments alike, with 0 when there
// is no section. Later calls leave the user's ticks alone and renew only the workplaces.
void TGridMO6Bil::ApplySectionFilters(bool Created) {
  TBilCustomSection* s = BilSectionOrNull();
  if (Created) {
    const int dir = s ? s->FlgDirBill : 0;
    for (TFltBits* f : {FltBilDir, FltPayDir}) {
      f->SetItemChecked(0, dir == 0);
      f->SetItemChecked(1, dir == 1);
    }
  }
  FltBilPlace->SetPlaces(s ? s->FltPlaceBill : QString());
  FltPayPlace->SetPlaces(s ? s->FltPlacePay : QString());
}

// Looks the direction up by its code and reads the tick itself, whether or not the filter is
// switched on.
bool TGridMO6Bil::DirChosen(bool Bill, int Code) const { return (Bill ? FltBilDir : FltPayDir)->GetItemByCode(Code).Checked; }

// Builds the condition for invoices or payments, to be joined with AND to a date condition. Column
// names carry no alias, so it fits only a statement with bill or pay as its single source. At
// least one of Use0 and Use1 should be true, otherwise the direction is not restricted; both
// callers see to that.
QString TGridMO6Bil::SideCondition(bool Bill, bool Use0, bool Use1) {
  QString w;
  TFltWrpPlace* place = Bill ? FltBilPlace : FltPayPlace;
  // The fixed workplace condition applies even when the user's workplace filter is off.
  AppendAndCond(w, place->GetFixSQLText());
  if (place->GetIsOn()) AppendAndCond(w, place->GetSql());
  // The correspondent and the consignee stand in different columns by direction: CodePay and
  // CodeSrc for 0, CodeRec and CodeDst for 1. The filter is pointed at the right pair just before
  // its SQL is taken, so the text for one direction can't serve the other.
  const auto part = [this](int Dir) {
    QString p = QStringLiteral("flgdir=") + Num(Dir);
    if (FltCorr->GetIsOn()) {
      FltCorr->FieldName = Dir == 0 ? QStringLiteral("CodePay") : QStringLiteral("CodeRec");
      FltCorr->FldSprNum = Dir == 0 ? QStringLiteral("SprPay") : QStringLiteral("SprRec");
      AppendAndCond(p, FltCorr->GetSql());
    }
    if (FltCargo->GetIsOn()) {
      FltCargo->FieldName = Dir == 0 ? QStringLiteral("CodeSrc") : QStringLiteral("CodeDst");
      FltCargo->FldSprNum = Dir == 0 ? QStringLiteral("SprSrc") : QStringLiteral("SprDst");
      AppendAndCond(p, FltCargo->GetSql());
    }
    return p;
  };
  // With both directions the result is ((flgdir=0 AND ...) OR (flgdir=1 AND ...)). The outer
  // brackets matter, because AND binds tighter than OR and the neighbouring conditions would
  // otherwise cover only one branch.
  if (Use0 && Use1) AppendAndCond(w, QStringLiteral("((") + part(0) + QStringLiteral(") OR (") + part(1) + QStringLiteral("))"));
  else if (Use0) AppendAndCond(w, part(0));
  else if (Use1) AppendAndCond(w, part(1));
  TFltSelect* type = Bill ? FltBilCodeType : FltPayCodeType;
  if (type->GetIsOn()) AppendAndCond(w, type->GetSql());
  if (CurrentBudCode() != 0) AppendAndCond(w, QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode()));
  if (FltSrcFin && FltSrcFin->GetIsOn()) AppendAndCond(w, FltSrcFin->GetSql());
  return w;
}

bool TGridMO6Bil::EditFilter() {
  if (!TGridPrint::EditFilter()) return false;
  // Both bounds are switched on after the dialog, because the opening balances need the first day
  // and the turnovers need both.
  FltDateReg->SetMinOn(true);
  FltDateReg->SetMaxOn(true);
  return true;
}

int TGridMO6Bil::Execute() {
  // The workplaces come from the section through ApplySectionFilters, so editing them is switched
  // off before the window runs.
  FltBilPlace->SetUsrEdit(false);
  FltPayPlace->SetUsrEdit(false);
  return TGridPrint::Execute();
}

// Puts invoices and payments into one table with a common layout. Whatever the direction, CodePay
// and SprPay hold the correspondent and CodeDst and SprDst the consignee or consignor. Code is
// unique only together with isbill, since the two keys come from different tables.
void TGridMO6Bil::FillDocuments(TAmbQuery* Q) {
  const QString d1 = SqlDateLiteral(TDateTime(FltDateReg->MinValue()));
  const QString d2 = SqlDayAfterLiteral(TDateTime(FltDateReg->MaxValue()));
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + kFltDoc +
                 QStringLiteral(" (Code INT NOT NULL, isbill SMALLINT NULL, KeyGroup INT NULL, numreg VARCHAR(10) NULL, datereg TIMESTAMP(0) NULL,"
                                " sumdoc NUMERIC(19,4) NULL, CodePay INT NULL, SprPay SMALLINT NULL, CodeDst INT NULL, SprDst SMALLINT NULL,"
                                " codetype INT NULL, flgdir SMALLINT NULL)")});
  // The stored flgdir is the side of the journal, 0 for debit and 1 for credit, not the document's
  // own direction. Invoices keep theirs, payments are turned by 1-flgdir: an invoice and a payment
  // of direction 0 land on 0 and 1, those of direction 1 on 1 and 0. Payments thus stand opposite
  // the invoices they settle.
  for (const bool bill : {true, false}) {
    const bool use0 = DirChosen(bill, 0), use1 = DirChosen(bill, 1);
    // With no direction ticked this kind of document is left out altogether; going on would take
    // in both directions.
    if (!use0 && !use1) continue;
    const QString side = SideCondition(bill, use0, use1);
    // A document on the last day of the period counts whatever its time of day.
    RunQueryLines(Q, false,
                  {QStringLiteral("INSERT INTO ") + kFltDoc + QStringLiteral(" (Code,isbill,KeyGroup,numreg,datereg,sumdoc,codetype,flgdir,CodePay,SprPay,CodeDst,SprDst)"),
                   QStringLiteral("SELECT ") + (bill ? QStringLiteral("keybill,1,") : QStringLiteral("keypay,0,")) + QStringLiteral("KeyGroup,left(numreg,10),datereg,"),
                   QStringLiteral("NULLIF(COALESCE(sumprc,0)-COALESCE(sumstr,0),0),COALESCE(codetype,0),"),
                   bill ? QStringLiteral("COALESCE(flgdir,0),") : QStringLiteral("1-COALESCE(flgdir,0),"),
                   QStringLiteral("COALESCE(CASE flgdir WHEN 0 THEN CodePay ELSE CodeRec END,0),"),
                   QStringLiteral("COALESCE(CASE flgdir WHEN 0 THEN SprPay ELSE SprRec END,0),"),
                   QStringLiteral("COALESCE(CASE flgdir WHEN 0 THEN CodeSrc ELSE CodeDst END,0),"),
                   QStringLiteral("COALESCE(CASE flgdir WHEN 0 THEN SprSrc ELSE SprDst END,0)"),
                   QStringLiteral("FROM ") + (bill ? QStringLiteral("bill") : QStringLiteral("pay")),
                   QStringLiteral("WHERE datereg>=") + d1 + QStringLiteral(" AND datereg<") + d2,
                   side.isEmpty() ? QString() : QStringLiteral("AND ") + side,
                   QStringLiteral("AND COALESCE(sumprc,0)<>COALESCE(sumstr,0)")});
  }
}

// Sums all documents before the first day into one balance per correspondent. The test datereg<d1
// meets the datereg>=d1 of FillDocuments, so no document is counted twice or lost between the two.
void TGridMO6Bil::FillOpeningBalances(TAmbQuery* Q) {
  const QString d1 = SqlDateLiteral(TDateTime(FltDateReg->MinValue()));
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + kSaldo +
                 QStringLiteral(" (dbsum NUMERIC(19,4) NULL, crsum NUMERIC(19,4) NULL, CodePay INT NULL, SprPay SMALLINT NULL, typesaldo SMALLINT NULL)")});
  // A positive balance is the correspondent's debt; every earlier document counts.
  struct Part {
    bool Bill;
    int Code;
    const char* Sum;
  };
  // The signs match the sides in FillDocuments: what goes to debit there adds here, what goes to
  // credit subtracts. Earlier invoices of 1000 and payments of 1200 in direction 0 give 1000 -
  // 1200 = -200.
  const Part parts[] = {{true, 0, "SUM(COALESCE(sumprc,0)-COALESCE(sumstr,0))"},
                        {true, 1, "SUM(-COALESCE(sumprc,0)+COALESCE(sumstr,0))"},
                        {false, 0, "SUM(-COALESCE(sumprc,0)+COALESCE(sumstr,0))"},
                        {false, 1, "SUM(COALESCE(sumprc,0)-COALESCE(sumstr,0))"}};
  for (const Part& p : parts) {
    if (!DirChosen(p.Bill, p.Code)) continue;
    // One direction at a time, because the sign and the grouping columns differ between them.
    const QString side = SideCondition(p.Bill, p.Code == 0, p.Code == 1);
    // Spr comes before Code here, in the same order as the column list of the insert.
    const QString cols = p.Code == 0 ? QStringLiteral("COALESCE(SprPay,0),COALESCE(CodePay,0)") : QStringLiteral("COALESCE(SprRec,0),COALESCE(CodeRec,0)");
    RunQueryLines(Q, false,
                  {QStringLiteral("INSERT INTO ") + kSaldo + QStringLiteral(" (typesaldo,SprPay,CodePay,dbsum)"),
                   QStringLiteral("SELECT 1,") + cols + QLatin1Char(',') + QLatin1String(p.Sum),
                   QStringLiteral("FROM ") + (p.Bill ? QStringLiteral("bill") : QStringLiteral("pay")), QStringLiteral("WHERE datereg<") + d1,
                   side.isEmpty() ? QString() : QStringLiteral("AND ") + side, QStringLiteral("GROUP BY ") + cols});
  }
  // Parts carry typesaldo 1 and their sum per correspondent 2, after which the parts are deleted.
  // The last statement splits by sign: -200 becomes crsum 200 with dbsum NULL. Both assignments
  // read the old dbsum, as an UPDATE evaluates its right-hand sides on the row as it was.
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + kSaldo + QStringLiteral(" (typesaldo,SprPay,CodePay,dbsum) SELECT 2,SprPay,CodePay,SUM(dbsum) FROM ") + kSaldo +
                     QStringLiteral(" GROUP BY SprPay,CodePay;"),
                 QStringLiteral("DELETE FROM ") + kSaldo + QStringLiteral(" WHERE typesaldo<>2;"),
                 QStringLiteral("UPDATE ") + kSaldo +
                     QStringLiteral(" SET dbsum=CASE WHEN COALESCE(dbsum,0)>=0 THEN dbsum ELSE NULL END, crsum=CASE WHEN COALESCE(dbsum,0)<0 THEN -dbsum ELSE NULL END")});
}

// Runs the whole build on Q and uses QTmp only to read the kinds back. In tmp_Report no is 1 for
// correspondents and their documents and 2 for the total; IsDoc 1 tells documents from
// correspondents.
void TGridMO6Bil::BuildReport(TAmbQuery* Q) {
  // Clears tables left in the session by an earlier build, since CREATE would fail on them.
  RunQueryLines(Q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(','))});
  FillDocuments(Q);
  // The kinds that occur, each side's in the order of their shifr; kind 0 has no reference row.
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + kTypeDoc +
                     QStringLiteral(" (codetype INT NULL, Shifr VARCHAR(8) NULL, fldname VARCHAR(30) NULL, fldlabel VARCHAR(11) NULL, flgdir SMALLINT NULL);"),
                 QStringLiteral("INSERT INTO ") + kTypeDoc + QStringLiteral(" (codetype,flgdir) SELECT DISTINCT codetype,flgdir FROM ") + kFltDoc + QLatin1Char(';'),
                 QStringLiteral("UPDATE ") + kTypeDoc + QStringLiteral(" Tmp SET Shifr=left(Ref.Shifr,8) FROM reference Ref WHERE Ref.Code=Tmp.codetype;"),
                 QStringLiteral("UPDATE ") + kTypeDoc +
                     QStringLiteral(" SET fldname=CASE flgdir WHEN 0 THEN 'Db' ELSE 'Cr' END||CASE WHEN codetype<0 THEN 'm'||(-codetype)::text ELSE codetype::text END,"
                                    " fldlabel=left(rtrim(Shifr),11)")});
  // Parallel lists for each side: kinds holds the column names and codes the kind codes at the
  // same index. Code 12 on the debit side gives Db12, code -5 on the credit side gives Crm5,
  // because a minus sign can't stand in an unquoted name.
  QStringList kinds[2];
  QList<int> codes[2];
  KindLabels.clear();
  RunQueryLines(QTmp.get(), true,
                {QStringLiteral("SELECT flgdir,codetype,fldname,fldlabel FROM ") + kTypeDoc + QStringLiteral(" ORDER BY flgdir,Shifr NULLS FIRST,codetype")});
  for (QTmp->First(); !QTmp->Eof(); QTmp->Next()) {
    const int side = QTmp->Fields(0)->AsInteger() == 0 ? 0 : 1;
    // Lower case matches what the server returns for unquoted names and what SetupFields looks up
    // in KindLabels.
    const QString name = QTmp->Fields(2)->AsString().toLower();
    kinds[side] << name;
    codes[side] << QTmp->Fields(1)->AsInteger();
    // Kind 0 stands for documents without a kind; it gets asterisks, since no label could be read
    // for it.
    KindLabels.insert(name, QTmp->Fields(1)->AsInteger() == 0 ? QStringLiteral("***") : QTmp->Fields(3)->AsString().trimmed());
  }
  QTmp->Close();

  // Found anew for each build, because it decides whether the two account columns exist and
  // whether the statements that fill them may run.
  FHasSubAccount = false;
  if (TCustomRef* firm = FirmRef()) FHasSubAccount = firm->FieldByRole(QStringLiteral("SubAccount")) != nullptr;
  // The size is kept at 1 or more, as PostgreSQL rejects VARCHAR(0).
  const QString name = QStringLiteral("VARCHAR(") + Num(qMax(AllRefNameSize(), 1)) + QStringLiteral(") NULL,");
  QString columns = QStringLiteral("no INT NULL, CodePay INT NULL, SprPay SMALLINT NULL, CodeDst INT NULL, SprDst SMALLINT NULL, Shifr VARCHAR(") +
                    Num(qMax(AllRefShifrSize(), 1)) + QStringLiteral(") NULL,");
  if (FHasSubAccount) columns += QStringLiteral(" SubAccount VARCHAR(20) NULL,");
  columns += QStringLiteral(" Korr ") + name + QStringLiteral(" Cargo ") + name;
  if (FHasSubAccount) columns += QStringLiteral(" CargoSubAccount VARCHAR(20) NULL,");
  columns += QStringLiteral(" DateDoc TIMESTAMP(0) NULL, NumDoc VARCHAR(10) NULL, Code INT NULL, isbill SMALLINT NULL, IsDoc SMALLINT NULL, CntDoc INT NULL,"
                            " KorrSort VARCHAR(70) NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL,");
  // The query takes SELECT * and GetColumns gives no list, so the order written here is the order
  // in which the fields arrive: opening balance, debit kinds and their sum, credit kinds and their
  // sum, closing balance. Kinds of one side must stay together for their header band.
  for (const QString& k : kinds[0]) columns += QLatin1Char(' ') + k + QStringLiteral(" NUMERIC(19,4) NULL,");
  columns += QStringLiteral(" DbObor NUMERIC(19,4) NULL,");
  for (const QString& k : kinds[1]) columns += QLatin1Char(' ') + k + QStringLiteral(" NUMERIC(19,4) NULL,");
  columns += QStringLiteral(" CrObor NUMERIC(19,4) NULL, DbEnd NUMERIC(19,4) NULL, CrEnd NUMERIC(19,4) NULL");
  const QString r = kReport, d = kFltDoc;
  // Starts with one row for each correspondent that has documents in the period. Those with only
  // an opening balance are added after the balances are known.
  RunQueryLines(Q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + r + QStringLiteral(" (") + columns + QStringLiteral(");"),
                 QStringLiteral("CREATE INDEX ON ") + r + QStringLiteral(" (CodePay,SprPay);"),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (no,CodePay,SprPay) SELECT DISTINCT 1,CodePay,SprPay FROM ") + d});
  FillOpeningBalances(Q);
  // Balances of correspondents already listed are written into their rows and removed from
  // tmp_saldo; what remains has no documents in the period and is inserted as new rows. Without
  // the delete in between, the listed correspondents would appear twice. Plain equality is enough
  // for the match, because both tables store 0 in place of NULL.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + r + QStringLiteral(" R SET DbBeg=S.dbsum, CrBeg=S.crsum FROM ") + kSaldo +
                     QStringLiteral(" S WHERE R.SprPay=S.SprPay AND R.CodePay=S.CodePay;"),
                 QStringLiteral("DELETE FROM ") + kSaldo + QStringLiteral(" S USING ") + r + QStringLiteral(" R WHERE R.SprPay=S.SprPay AND R.CodePay=S.CodePay;"),
                 QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (DbBeg,CrBeg,no,SprPay,CodePay) SELECT dbsum,crsum,1,SprPay,CodePay FROM ") + kSaldo + QLatin1Char(';'),
                 QStringLiteral("DROP TABLE ") + kSaldo + QLatin1Char(';'),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Tmp SET Korr=Ref.Name, Shifr=Ref.Shifr, KorrSort=left(Ref.Name,70) FROM AllRef Ref"
                                                               " WHERE Tmp.SprPay=Ref.CodeSpr AND Tmp.CodePay=Ref.Code")});
  // Only rows with SprPay 1 are matched with Firm; a code from another reference could equal a
  // firm's code by chance.
  if (FHasSubAccount)
    RunQueryLines(Q, false, {QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET SubAccount=left(Src.SubAccount,20) FROM Firm Src WHERE Dst.SprPay=1 AND Dst.CodePay=Src.Code")});
  // The total row has no CodePay or SprPay, so the updates that match by correspondent pass it by.
  RunQueryLines(Q, false, {QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (no,Korr) VALUES (2,'ИТОГО')")});
  // Each side's turnovers of the correspondents, by kind and in all.
  for (int side = 0; side < 2; ++side) {
    // One update per side fills all its kinds. With kinds cr3 and cr7 it sets cr3=S.c0, cr7=S.c1
    // and CrObor=S.tot, where c0 and c1 are sums restricted to one codetype. The columns are tied
    // to the sums by index alone.
    QStringList sets, sums;
    for (int i = 0; i < kinds[side].size(); ++i) {
      sets << kinds[side][i] + QStringLiteral("=S.c") + Num(i);
      sums << QStringLiteral("SUM(CASE WHEN codetype=") + Num(codes[side][i]) + QStringLiteral(" THEN sumdoc END) c") + Num(i);
    }
    // The side's full sum is always in the list, so the SET clause is valid even for a side
    // without kinds.
    sets << (side == 0 ? QStringLiteral("DbObor=S.tot") : QStringLiteral("CrObor=S.tot"));
    sums << QStringLiteral("SUM(sumdoc) tot");
    RunQueryLines(Q, false,
                  {QStringLiteral("UPDATE ") + r + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')),
                   QStringLiteral("FROM (SELECT CodePay,SprPay,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + d +
                       QStringLiteral(" WHERE flgdir=") + Num(side) + QStringLiteral(" GROUP BY CodePay,SprPay) S"),
                   QStringLiteral("WHERE R.no<>2 AND R.CodePay=S.CodePay AND R.SprPay=S.SprPay")});
  }
  // DbEnd first takes the signed result and is then split by sign. A credit opening of 200, debit
  // turnover of 150 and credit turnover of 100 give -200+150-100 = -150, which becomes CrEnd 150
  // with DbEnd NULL. A zero leaves both empty.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + r + QStringLiteral(" SET DbEnd=COALESCE(DbBeg,0)-COALESCE(CrBeg,0)+COALESCE(DbObor,0)-COALESCE(CrObor,0) WHERE no<>2;"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" SET DbEnd=CASE WHEN DbEnd>0 THEN DbEnd ELSE NULL END, CrEnd=CASE WHEN DbEnd<0 THEN -DbEnd ELSE NULL END WHERE no<>2")});
  // The total row: the closing balances add the debit and the credit balances apart.
  QStringList totals{QStringLiteral("DbBeg"), QStringLiteral("CrBeg")};
  // Kind columns take part under their generated names, so the total follows whatever kinds this
  // build found.
  totals << kinds[0] << QStringLiteral("DbObor") << kinds[1] << QStringLiteral("CrObor") << QStringLiteral("DbEnd") << QStringLiteral("CrEnd");
  QStringList sets, sums;
  for (const QString& c : totals) {
    sets << c + QStringLiteral("=S.") + c;
    sums << QStringLiteral("SUM(") + c + QStringLiteral(") ") + c;
  }
  // The total must be taken before the documents are added: they also have no=1 and would double
  // the turnovers. Next, correspondents whose six sums all round to 0.00 are deleted, for instance
  // with 0.004 left over. Their documents are not listed either, as the insert that follows joins
  // to the remaining rows.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + r + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')), QStringLiteral("FROM (SELECT ") + sums.join(QLatin1Char(',')) +
                                                                                                  QStringLiteral(" FROM ") + r + QStringLiteral(" WHERE no<>2) S"),
                 QStringLiteral("WHERE R.no=2;"),
                 QStringLiteral("DELETE FROM ") + r +
                     QStringLiteral(" WHERE no=1 AND ROUND(COALESCE(DbObor,0),2)=0 AND ROUND(COALESCE(CrObor,0),2)=0 AND ROUND(COALESCE(DbBeg,0),2)=0"
                                    " AND ROUND(COALESCE(CrBeg,0),2)=0 AND ROUND(COALESCE(DbEnd,0),2)=0 AND ROUND(COALESCE(CrEnd,0),2)=0")});
  // The documents under their correspondents, each with its own kind column.
  QStringList docSets;
  // Each document fills just the column of its own side and kind; the CASE without ELSE leaves the
  // others NULL.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kinds[side].size(); ++i)
      docSets << kinds[side][i] + QStringLiteral("=CASE WHEN D.flgdir=") + Num(side) + QStringLiteral(" AND D.codetype=") + Num(codes[side][i]) +
                     QStringLiteral(" THEN D.sumdoc END");
  docSets << QStringLiteral("DbObor=CASE WHEN D.flgdir=0 THEN D.sumdoc END") << QStringLiteral("CrObor=CASE WHEN D.flgdir=1 THEN D.sumdoc END");
  // Pairs a document row (Src) with its correspondent row (Dst) when that is the correspondent's
  // only document. The same text serves an UPDATE and the closing DELETE, so both must use these
  // two aliases.
  const QString single = QStringLiteral(" WHERE Src.no=1 AND Src.IsDoc=1 AND Src.CodePay=Dst.CodePay AND Src.SprPay=Dst.SprPay AND Dst.no=1"
                                        " AND COALESCE(Dst.IsDoc,0)=0 AND Dst.CntDoc=1");
  // Documents copy Korr, KorrSort and Shifr so that they sort next to their correspondent. Their
  // sums are matched by Code and isbill together, as an invoice and a payment may share a key.
  // CntDoc is counted once all documents are in, and a single document then lends its number, date
  // and consignee to the correspondent row. The consignee names come last, so that this row gets
  // one too.
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (no,IsDoc,CodePay,SprPay,CodeDst,SprDst,Code,isbill,NumDoc,DateDoc,Korr,KorrSort,Shifr)"),
                 QStringLiteral("SELECT 1,1,Doc.CodePay,Doc.SprPay,Doc.CodeDst,Doc.SprDst,Doc.Code,Doc.isbill,btrim(Doc.numreg),Doc.datereg,Rep.Korr,Rep.KorrSort,Rep.Shifr"),
                 QStringLiteral("FROM ") + r + QStringLiteral(" Rep JOIN ") + d + QStringLiteral(" Doc ON Rep.CodePay=Doc.CodePay AND Rep.SprPay=Doc.SprPay WHERE Rep.no=1;"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" R SET ") + docSets.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + d +
                     QStringLiteral(" D WHERE R.IsDoc=1 AND D.Code=R.Code AND D.isbill=R.isbill;"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET CntDoc=(SELECT COUNT(*) FROM ") + r +
                     QStringLiteral(" Src WHERE Src.no=1 AND Src.IsDoc=1 AND Src.CodePay=Dst.CodePay AND Src.SprPay=Dst.SprPay)"
                                    " WHERE Dst.no=1 AND COALESCE(Dst.IsDoc,0)=0;"),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET NumDoc=Src.NumDoc, DateDoc=Src.DateDoc, CodeDst=Src.CodeDst, SprDst=Src.SprDst FROM ") + r +
                     QStringLiteral(" Src") + single + QLatin1Char(';'),
                 QStringLiteral("UPDATE ") + r + QStringLiteral(" Tmp SET Cargo=Ref.Name FROM AllRef Ref WHERE Tmp.SprDst=Ref.CodeSpr AND Tmp.CodeDst=Ref.Code")});
  if (FHasSubAccount)
    RunQueryLines(Q, false,
                  {QStringLiteral("UPDATE ") + r + QStringLiteral(" Dst SET CargoSubAccount=left(Src.SubAccount,20) FROM Firm Src WHERE Dst.SprDst=1 AND Dst.CodeDst=Src.Code")});
  // The single document's row goes only now, after the correspondent row has taken over its
  // details; the correspondent is then shown on one line.
  RunQueryLines(Q, false, {QStringLiteral("DELETE FROM ") + r + QStringLiteral(" Src USING ") + r + QStringLiteral(" Dst") + single});
}

// Builds, opens and drops in one go, so the work tables don't outlive the call whether it succeeds
// or fails.
void TGridMO6Bil::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(qSelect->DatabaseName());
  // The statements hold casts such as ::text and use no parameters, so colons must not be read as
  // parameter marks.
  q->SetParamCheck(false);
  const auto drop = [this, &q] {
    for (const QString& t : WorkTableNames()) DropTableQuiet(q.get(), t);
  };
  try {
    BuildWorkTables(q.get());
    // The set of kinds may differ from the last build, so the grid can't keep its old columns.
    // KindLabels has to be filled before the list opens and SetupFields reads it.
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  } catch (...) {
    // An error while the kinds are read leaves QTmp open over tmp_TypeDoc, so it is closed before
    // the tables are dropped. The error is then passed on.
    QTmp->Close();
    drop();
    throw;
  }
  drop();
}

// Takes every column, because the names of the kind columns are known only after the build.
void TGridMO6Bil::BuildQuery() {
  TGridPrint::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kReport, order});
}

// No fixed list can name columns that depend on the data, so whatever the base class put in is
// cleared as well.
void TGridMO6Bil::GetColumns(QStringList& List) { List.clear(); }

void TGridMO6Bil::GetSortFields(QStringList& List) {
  List << QStringLiteral("Наименование поставщика;KorrSort") << QStringLiteral("Шифр;Shifr");
}

void TGridMO6Bil::GetOrderBy(QString& Text) {
  TGridPrint::GetOrderBy(Text);
  // Starting with no keeps the total last whatever the user sorts by. A choice of Shifr gives
  // no,Shifr,CodePay,SprPay and so on; without a choice KorrSort is used. CodePay and SprPay hold
  // the rows of one correspondent together when two share a name.
  QString order = QStringLiteral("no");
  AppendDelimited(order, QStringLiteral(","), Text.trimmed().isEmpty() ? QStringLiteral("KorrSort") : Text.trimmed());
  // The correspondent row (no document, no consignee of its own) before its documents.
  AppendDelimited(order, QStringLiteral(","),
                  QStringLiteral("CodePay,SprPay,Cargo NULLS FIRST,IsDoc NULLS FIRST,DateDoc NULLS FIRST,NumDoc NULLS FIRST"));
  Text = order;
}

void TGridMO6Bil::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // These fields serve the build, the sorting and the row texts and are not shown, yet they must
  // stay in the dataset, because the Shifr handler reads no and IsDoc.
  for (const char* f : {"code", "isbill", "CodePay", "SprPay", "CodeDst", "SprDst", "no", "IsDoc", "KorrSort", "CntDoc"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString n = f->FieldName().toLower();
    if (KindLabels.contains(n)) f->SetDisplayLabel(KindLabels.value(n));
    // Among the report's columns only sums begin with db or cr, so the prefix is enough to give
    // them the money format. A new column with such a name would be formatted as money too.
    if (n.startsWith(QLatin1String("db")) || n.startsWith(QLatin1String("cr"))) {
      f->SetDisplayFormat(money);
      f->SetDisplayWidth(12);
    }
  }
  const std::pair<const char*, int> widths[] = {{"Shifr", 6}, {"SubAccount", 8}, {"Korr", 22}, {"Cargo", 16}, {"CargoSubAccount", 8},
                                                {"DateDoc", 10}, {"NumDoc", 10}};
  // Absent fields are skipped, which covers the two account columns when FHasSubAccount is off.
  for (const auto& [field, width] : widths)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayWidth(width);
  if (TField* f = DataSet->FindField(QStringLiteral("DateDoc"))) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
  const std::pair<const char*, const char*> labels[] = {
      {"DbObor", "сумма"}, {"CrObor", "сумма"}, {"DbBeg", "дебет"}, {"DbEnd", "дебет"}, {"CrBeg", "кредит"}, {"CrEnd", "кредит"},
      {"Korr", "Наименование поставщика"}, {"SubAccount", "Лиц.счет"}, {"CargoSubAccount", "Лиц.счет"},
      {"Cargo", "Грузополучатель/\n Грузоотправитель"}, {"Shifr", "Шифр"}, {"DateDoc", "Дата"}, {"NumDoc", "Номер документа"}};
  for (const auto& [field, label] : labels)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(label));
  if (TField* f = DataSet->FindField(QStringLiteral("Shifr")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      // Shifr is shown only on the correspondent's own row. Document rows carry a copy for sorting
      // and the total has none, so both are left blank.
      TField* no = DataSet->FindField(QStringLiteral("no"));
      TField* doc = DataSet->FindField(QStringLiteral("IsDoc"));
      const bool corr = no && no->AsInteger() == 1 && !(doc && !doc->IsNull() && doc->AsInteger() == 1);
      Text = corr ? F.AsString() : QString();
    };
}

// Builds the header tree anew from the column names. A kind such as db12 goes under the debit side
// and its inner group, while dbobor hangs directly under the side; columns without a band stand at
// the top level.
void TGridMO6Bil::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  THeaderBands band(top);
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName().toLower();
    THeaderSection* parent = nullptr;
    // The balances are tested first, because dbbeg and dbend also begin with db and would
    // otherwise fall among the debit turnovers.
    if (f == QLatin1String("dbbeg") || f == QLatin1String("crbeg")) parent = band(QStringLiteral("Начальный остаток"), nullptr);
    else if (f == QLatin1String("dbend") || f == QLatin1String("crend")) parent = band(QStringLiteral("Конечный остаток"), nullptr);
    else if (f.startsWith(QLatin1String("db"))) {
      parent = band(QStringLiteral("Дебет субсчета"), nullptr);
      if (f != QLatin1String("dbobor")) parent = band(QStringLiteral("Кредит субсчетов"), parent);
    } else if (f.startsWith(QLatin1String("cr"))) {
      parent = band(QStringLiteral("Кредит субсчета"), nullptr);
      if (f != QLatin1String("crobor")) parent = band(QStringLiteral("Дебет субсчетов"), parent);
    }
    // Each grid column gets exactly one leaf, tied to it by ColumnIndex, so the header has to be
    // rebuilt whenever the columns change.
    THeaderSection* leaf = parent ? parent->Sections.Add() : top.Add();
    leaf->Caption = columns[i]->Caption();
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = f == QLatin1String("numdoc") || f == QLatin1String("korr") || f == QLatin1String("cargo");
  }
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
  // The supplier and what stands before it stay in place while the sums scroll sideways.
  Grid->SetFixedCols(columns.IndexOf(columns.FindByFieldName(QStringLiteral("Korr"))) + 1);
}

void TGridMO6Bil::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = BaseCaption() + QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));
  // The budget is named only when its code is not 0, the same test by which SideCondition
  // restricts the documents.
  if (CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

TCustomGridPrintParms* TGridMO6Bil::CreatePrintParms() {
  TCustomGridPrintParms* p = TGridPrint::CreatePrintParms();
  // The base class may return another type of parameters; they are then passed on unchanged.
  if (auto* parms = dynamic_cast<TGridPrintParms*>(p)) {
    parms->CutColumn = true;
    parms->Orientation = 1;
  }
  return p;
}

// Fills the title just before printing, so it follows the period, firm and budget in force at that
// moment.
void TGridMO6Bil::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  LDateProp->SetCaption(PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue())));
  // This is the day of printing, not the end of the period.
  LDate->SetCaption(FormatDateTime(QStringLiteral("dd.mm.yyyy"), TDateTime::Today()));
  const TTableRec* firm = CurrentFirmRecord();
  LFirmShifr->SetCaption(FieldTextOf(firm, QStringLiteral("Okpo")).trimmed());
  LFirmName->SetCaption(FieldTextOf(firm, QStringLiteral("name")).trimmed());
  LBud->SetCaption(CurrentBudName());
}

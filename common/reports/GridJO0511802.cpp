/*
 * Builds, shows and prints a journal of accounting operations with opening and closing balances.
 * PrepareQuery has BuildMo gather the chosen BUHPROV entries into a temporary table owned by the
 * window, complete and regroup them there, and add balances, subtotals and totals; BuildQuery then
 * reads that table for the grid. The steps in BuildMo depend on one another: an entry must get its
 * account before AddBalances runs, and the totals come last because they sum the balance rows too.
 * ApplyFilter prepares the account conditions that these steps share through members. The derived
 * windows fix the journal by its kind, and with it the account, through SetJournalKind.
 */
#include "GridJO0511802.h"

#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "BandedHeader.h"
#include "AmbDatabase.h"
#include "AmbMultiSelect.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhOstCalc.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "DocCounterparty.h"
#include "FldRec.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "PrintPanel.h"
#include "PrvFilters.h"
#include "PrZhoOper.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QSet>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <memory>

namespace {

// Short name for quoting a value as an SQL string literal; the statements below are put together
// as text, so values such as account paths go through it.
QString Lit(const QString& S) { return SqlStrLiteral(S); }

// Numbers run 1, 2, 3 and are not reused while the program runs, which gives tmp_MO1, tmp_MO2 and
// so on. Temporary tables belong to a connection, so windows sharing one need different names.
int NextMoNumber() {
  static int n = 0;
  return ++n;
}

// The five sums of a balance or total row.
const QString kSums = QStringLiteral("SumPrv,SumDebBeg,SumDebEnd,SumCreBeg,SumCreEnd");
// Must keep the order of kSums: INSERT ... SELECT pairs columns by position, so a swap here would
// put, say, closing debit into opening credit without an error.
const QString kSumsOf = QStringLiteral("SUM(SumPrv),SUM(SumDebBeg),SUM(SumDebEnd),SUM(SumCreBeg),SUM(SumCreEnd)");
// Debit and credit account with their codes. The same text serves as insert list, select list and
// GROUP BY, so a column added here also splits the groups more finely.
const QString kTriples = QStringLiteral("Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU");

// The journal's checked boolean filter: on and set.
bool Checked(const TFltBoolean* F) { return F && F->GetIsOn() && F->Value; }

// One UPDATE ... FROM per entry of kSources, put together by UpdateFromSources: Set and From go in
// as they stand, and Cond is joined by the test on Id.
struct TSource {
  // Written in lower case, because it is compared with lower(HTable_Id); a capital letter here
  // would match no row.
  const char* Id;
  // Tables that must exist before the statement may run. The list ends at the first null or after
  // three names.
  const char* Tables[3];
  // Target columns stand without the Dst alias, which PostgreSQL does not accept on the left side
  // of SET. Texts going into NameDoc are cut to 50 characters, the width of that column.
  const char* Set;
  // The document with its looked-up rows, and its tie to the row.
  const char* From;
  // The tie to Dst has to stand here and not in a JOIN inside From: PostgreSQL does not let the
  // joins of an UPDATE's FROM refer to the updated table. As a WHERE condition it also leaves rows
  // without a matching document untouched.
  const char* Cond;
};

// The documents whose own text names the operation, by their entries' source table. A row
// whose document is gone keeps the entry's text.
const TSource kSources[] = {
    {"korder", {"KASSORDER", nullptr, nullptr}, "Comm=Ord.Osnov", "KASSORDER Ord", "Ord.Code=Dst.HDoc_Id"},
    {"border", {"BANKDORDER", nullptr, nullptr}, "Comm=bnk.Comm", "BANKDORDER bnk", "bnk.Code=Dst.HDoc_Id"},
    {"border", {"BANKDORDER", "plp", nullptr}, "DateDoc=plp.DateReg,PlpCode=plp.KeyPlp", "BANKDORDER bnk JOIN plp plp ON plp.KeyPlp=bnk.PlpCode",
     "bnk.Code=Dst.HDoc_Id AND plp.KeyPlp>0"},
    {"rspdoc", {"RSPDOC", "reference", nullptr}, "Comm=CASE WHEN rsp.CodeType>0 THEN tp.Name ELSE rsp.Comm END",
     "RSPDOC rsp LEFT OUTER JOIN reference tp ON tp.Code=rsp.CodeType", "rsp.Code=Dst.HDoc_Id"},
    {"bill", {"Bill", nullptr, nullptr}, "Comm=bil.Comm", "Bill bil", "bil.KeyBill=Dst.HDoc_Id"},
    {"stordoc", {"StorDoc", "StorDocDef", nullptr}, "Comm=bil.Comm,NameDoc=left(ddd.Name,50)",
     "StorDoc bil LEFT OUTER JOIN StorDocDef ddd ON ddd.KeyDoc=bil.DefCode", "bil.KeyDoc=Dst.HDoc_Id"},
    {"mfmove", {"MfMove", "MfMoveDoc", "reference"}, "Comm=mf.Comm,NameDoc=left(doc.Name,50)",
     "MfMove dv JOIN MfMoveDoc mf ON mf.i_key=dv.DocCode LEFT OUTER JOIN reference doc ON doc.type='ДВИЖ ОС' AND mf.MTCode=doc.code",
     "dv.i_key=Dst.HDoc_Id"},
};

// Rows of two lines, kept when the grid's font changes (the grid sets one line then).
class TDoubleRows : public QObject {
public:
  // The grid is the parent, so this object is deleted with it and FGrid stays valid for as long as
  // the filter is installed.
  explicit TDoubleRows(TAmbDBGrid* Grid) : QObject(Grid), FGrid(Grid) {
    Grid->installEventFilter(this);
    Apply();
  }
  // Two text lines with 4 pixels added to each: a font 16 pixels high gives rows of 2 * (16 + 4) =
  // 40.
  void Apply() { FGrid->verticalHeader()->setDefaultSectionSize(2 * (QFontMetrics(FGrid->font()).height() + 4)); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Queued, so that the height is set after the grid has handled the font change itself; set at
    // once, it would be overwritten by the grid's single line. Returning false below lets the
    // event go on to the grid.
    if (Watched == FGrid && Event->type() == QEvent::FontChange) QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
    return false;
  }

private:
  TAmbDBGrid* FGrid;
};

}  // namespace

// Sets up the filters first, then the printed title and footer, then the toolbar. Only labels
// whose text depends on the data or the filter are kept in members; BeforePrintGrid fills them.
TGridJO0511802::TGridJO0511802(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridJO0511802"));
  setWindowTitle(QStringLiteral("Журнал операций"));
  AskFilter = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actFilter, actPrint}));
  SetRights(MakeActionSet({actView, actFilter, actPrint}));
  SetStoreColumns(true);
  // The name is fixed for the life of the window: BuildMo refills the same table on each run, and
  // the destructor drops it.
  FMo = QStringLiteral("tmp_MO%1").arg(NextMoNumber());
  FTableText = std::make_unique<TTableIdGetText>();
  FTableText->ShowHeader = true;
  CreateFilterFields();

  // Places one label of the printed form, 18 high. Name may be null for fixed texts that no other
  // code needs to find. The band is the parent and owns the label.
  const auto label = [this](TPrintPanel* Band, const char* Name, const QString& Text, int X, int Y, int W, TAlignment Align = taLeftJustify) {
    auto* l = new TprLabel(Band, Text);
    if (Name) l->setObjectName(QLatin1String(Name));
    l->setGeometry(X, Y, W, 18);
    l->SetAlignment(Align);
    return l;
  };
  LTitle = label(TitlePP, "LTitle", QString(), 160, 4, 420, taCenter);
  LAcc = label(TitlePP, "LAcc", QString(), 160, 24, 420, taCenter);
  LPeriod = label(TitlePP, "LPeriod", QString(), 160, 44, 420, taCenter);
  label(TitlePP, nullptr, QStringLiteral("КОДЫ"), 620, 4, 100, taCenter);
  label(TitlePP, nullptr, QStringLiteral("Форма по ОКУД"), 500, 24, 116, taRightJustify);
  label(TitlePP, nullptr, QStringLiteral("0504071"), 620, 24, 100, taCenter);
  label(TitlePP, nullptr, QStringLiteral("Дата"), 500, 44, 116, taRightJustify);
  label(TitlePP, nullptr, QStringLiteral("Учреждение"), 4, 64, 150);
  label(TitlePP, nullptr, QStringLiteral("по ОКПО"), 500, 64, 116, taRightJustify);
  LFirmShifr = label(TitlePP, "LFirmShifr", QString(), 620, 64, 100, taCenter);
  label(TitlePP, nullptr, QStringLiteral("Структурное подразделение"), 4, 84, 200);
  LFirmName = label(TitlePP, "LFirmName", QString(), 210, 84, 286);
  label(TitlePP, nullptr, QStringLiteral("Наименование учредителя"), 4, 104, 200);
  label(TitlePP, nullptr, QStringLiteral("Наименование бюджета"), 4, 124, 200);
  LBudName = label(TitlePP, "LBudName", QString(), 210, 124, 286);
  label(TitlePP, nullptr, QStringLiteral("Единица измерения: руб."), 4, 144, 250);
  label(TitlePP, nullptr, QStringLiteral("по ОКЕИ"), 500, 144, 116, taRightJustify);
  label(TitlePP, nullptr, QStringLiteral("383"), 620, 144, 100, taCenter);
  // The lowest labels start at 144 and are 18 high, ending at 162, so a height of 168 leaves 6
  // free below them.
  TitlePP->resize(TitlePP->width(), 168);
  label(FooterPP, nullptr, QStringLiteral("Исполнитель"), 4, 8, 100);
  label(FooterPP, nullptr, QStringLiteral("(должность)"), 110, 26, 120, taCenter);
  label(FooterPP, nullptr, QStringLiteral("(подпись)"), 240, 26, 120, taCenter);
  label(FooterPP, nullptr, QStringLiteral("(расшифровка подписи)"), 370, 26, 180, taCenter);
  label(FooterPP, nullptr, QStringLiteral("Главный бухгалтер"), 4, 48, 140);
  label(FooterPP, nullptr, QStringLiteral("(подпись)"), 240, 66, 120, taCenter);
  label(FooterPP, nullptr, QStringLiteral("(расшифровка подписи)"), 370, 66, 180, taCenter);
  label(FooterPP, nullptr, QStringLiteral("Приложение на ________ листах"), 4, 88, 300);
  // The last line ends at 88 + 18 = 106, within the 110 set here.
  FooterPP->resize(FooterPP->width(), 110);
  if (TAmbDBGrid* grid = DataGrid()) new TDoubleRows(grid);
  PrZhoOper = new TPr_ZhoOper(this);
  // The assignment inside the condition is intended: a null item means there is nothing to add to
  // the toolbar.
  if ((NZhoOper = PrZhoOper->CreateReportMenuItem())) {
    // Where the sort button would stand: after the filter.
    const QList<QAction*> now = ButtonBar->actions();
    // The sort button's place is used when it is on the bar, otherwise the filter button's.
    // insertAction puts the item before the given action, hence at + 1: with the filter at index 1
    // of 3, the item goes before index 2. With neither button found, or the found one last, it is
    // appended.
    const int at = now.indexOf(BtnSort) >= 0 ? now.indexOf(BtnSort) : now.indexOf(BtnFilter);
    if (at >= 0 && at + 1 < now.size()) ButtonBar->insertAction(now.at(at + 1), NZhoOper);
    else ButtonBar->addAction(NZhoOper);
  }
  CollectActions();
  resize(1100, 520);
}

TGridJO0511802::~TGridJO0511802() {
  // The window's table goes with it; its connection may be gone already.
  if (TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName()); db && db->Connected()) {
    // An exception leaving a destructor would end the program, so a failed drop is swallowed here.
    try {
      std::unique_ptr<TAmbQuery> q(NewBuhQuery());
      accrep::DropQuiet(q.get(), {FMo});
    } catch (...) {
    }
  }
}

// Creates the filter fields in the order they are added to the filter. Those with ToSQL switched
// off are not plain conditions on one column: BuildMo, Regroup's caller and AddBalances read them
// and work out their effect themselves. FltSrcFin, FltZhoByAcc and FltCou may be absent, so users
// of them test the pointer first.
void TGridJO0511802::CreateFilterFields() {
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddPrvDateRegFilter(flt, QStringLiteral("DateReg"));
  FltDateReg->SetPrefix(QStringLiteral("Prv"));
  // A zero report date leaves that bound of the filter as it was created. The filter is switched
  // on either way, since the balances are calculated between its two bounds.
  if (!BuhRepDateBeg().IsZero()) FltDateReg->SetMinValue(BuhRepDateBeg().Value());
  if (!BuhRepDateEnd().IsZero()) FltDateReg->SetMaxValue(BuhRepDateEnd().Value());
  FltDateReg->SetIsOn(true);
  FltAcc = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltAcc"), QStringLiteral("Счет"), QString(), QStringLiteral("Prv.Deb"), false);
  FltAcc->ToSQL = false;
  FltAccZoom = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltAccZoom"), QStringLiteral("Сворачивать счет до уровня"), QString(),
                                QStringLiteral("Prv.Deb"), true);
  FltAccZoom->ToSQL = false;
  FltAccZoom->CanInvert = false;
  FltSrcFin = AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Deb.SrcFin"));
  if (FltSrcFin) FltSrcFin->ToSQL = false;
  // Offered only where the section's journals have an account list, because LoadJournalAccounts
  // reads BUHZHO.Acc. Elsewhere Checked treats a null pointer as switched off.
  if (HasZhoAcc(BuhSection())) {
    FltZhoByAcc = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("ZhoByAcc"), QString(),
                                                            QStringLiteral("По списку счетов из журнала"), QStringLiteral("FltZhoByAcc"),
                                                            FltFieldCount(flt, nullptr)));
    FltZhoByAcc->ToSQL = false;
  }
  FltZho = AddPrvZhoFilter(flt, QStringLiteral("Prv.ZhoCode"));
  FltZho->ToSQL = false;
  FltPlace = AddPrvPlaceFilter(flt, QStringLiteral("Prv.Place"));
  FltPlace->SetIsOn(false);
  FltByAcc = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("ByAcc"), QString(),
                                                       QStringLiteral("Итого по счетам"), QStringLiteral("FltByAcc"), FltFieldCount(flt, nullptr)));
  FltByAcc->ToSQL = false;
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Prv.DebReg"));
  if (FltCou) FltCou->ToSQL = false;
}

// Gives the journal's code, or 0 when the journal filter is off. A selection table with exactly
// one record is read through its code field, which moves that table to its first record; in other
// cases the filter's own selected code is used.
int TGridJO0511802::ChosenZhoCode() const {
  if (!FltZho || !FltZho->GetIsOn()) return 0;
  // A choice from the selection table names its journal there.
  if (TAmbMultiSelect* chosen = FltZho->MultiTableInUse() ? FltZho->MultiTable() : nullptr; chosen && chosen->Active() && chosen->RecordCount() == 1)
    if (TField* f = FltZho->Ref() ? chosen->FindField(FltZho->Ref()->FieldName(RefRoleCode)) : nullptr) {
      chosen->First();
      return f->AsInteger();
    }
  return FltZho->SelectedCode.ToInt();
}

// Reads the name from BUHZHO on each call, and runs no query when no journal is chosen. An unknown
// code gives an empty name, so captions built from it just end earlier.
QString TGridJO0511802::ChosenZhoName() const {
  const int code = ChosenZhoCode();
  if (code == 0) return {};
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Name FROM BUHZHO WHERE Id=") + SqlIntLiteral(code)});
  const QString name = q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
  q->Close();
  return name;
}

// Lends the filter another column for one GetSql call and then puts its own name and prefix back.
// Field arrives with its alias, as in Prv.Cre, so the prefix is emptied meanwhile to keep a second
// one from being added. A missing or switched-off filter gives an empty text, meaning no
// condition.
QString TGridJO0511802::SideCond(TFltAccSelect* Filter, const QString& Field) const {
  if (!Filter || !Filter->GetIsOn()) return {};
  // The filter's condition written for the other side's column.
  const QString field = Filter->FieldName;
  const QString prefix = Filter->GetPrefix();
  Filter->FieldName = Field;
  Filter->SetPrefix(QString());
  const QString sql = Filter->GetSql();
  Filter->FieldName = field;
  Filter->SetPrefix(prefix);
  return sql;
}

// Turns the chosen journal's comma-separated account list into four OR conditions: chart paths,
// debit side, credit side and both sides. With 30211,30221 the last has four terms, two for debit
// and two for credit. Returns false after telling the user when several journals are chosen or the
// journal has no accounts.
bool TGridJO0511802::LoadJournalAccounts() {
  TAmbMultiSelect* chosen = FltZho->MultiTableInUse() ? FltZho->MultiTable() : nullptr;
  if (chosen && chosen->Active() && chosen->RecordCount() > 1) {
    ShowMessage(QStringLiteral("Можно только по одному журналу"));
    return false;
  }
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Acc FROM BUHZHO WHERE Id=") + SqlIntLiteral(ChosenZhoCode())});
  ZhoAccList = q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
  q->Close();
  if (ZhoAccList.isEmpty()) {
    ShowMessage(QStringLiteral("Нет счетов для журнала"));
    return false;
  }
  QStringList path, deb, cre, all;
  // Blanks around the commas are trimmed and empty parts skipped, so "30211, ,30221" yields two
  // accounts.
  for (const QString& a : ZhoAccList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString acc = a.trimmed();
    if (acc.isEmpty()) continue;
    path << QStringLiteral("Acc.Path=") + Lit(acc);
    deb << AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), acc);
    cre << AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), acc);
  }
  all << deb << cre;
  // These texts carry no outer brackets. Whoever joins one with AND must add them, because AND
  // binds tighter than OR and would otherwise apply to a single term.
  ZhoAccPathCond = path.join(QStringLiteral(" OR "));
  DebAccCond = deb.join(QStringLiteral(" OR "));
  CreAccCond = cre.join(QStringLiteral(" OR "));
  ZhoAccCond = all.join(QStringLiteral(" OR "));
  return true;
}

// Rebuilds the account conditions from the filter's present state. They are cleared first so that
// nothing from an earlier choice reaches BuildMo. False means the choice cannot be used, and
// EditFilter passes that on to its caller.
bool TGridJO0511802::ApplyFilter() {
  ZhoAccCond.clear();
  DebAccCond.clear();
  CreAccCond.clear();
  ZhoAccPathCond.clear();
  ZhoAccList.clear();
  if (!HasZhoAcc(BuhSection())) return true;
  if (Checked(FltZhoByAcc) && FltZho->GetIsOn()) {
    if (!LoadJournalAccounts()) return false;
    // The journal's account list now decides which entries belong, so the single path of a journal
    // kind is dropped; BuildMo and AddBalances would otherwise go on selecting by it.
    BankMode = false;
    ZhoPath.clear();
    return true;
  }
  // Keeps the two sides apart because BuildMo later uses them to decide whether an entry stands
  // under its debit or its credit account.
  if (!BankMode && FltAcc && FltAcc->GetIsOn()) {
    DebAccCond = SideCond(FltAcc, QStringLiteral("Prv.Deb"));
    CreAccCond = SideCond(FltAcc, QStringLiteral("Prv.Cre"));
  }
  return true;
}

bool TGridJO0511802::EditFilter() {
  if (!TGridPrint::EditFilter()) return false;
  return ApplyFilter();
}

// Adds the current budget and chart of accounts to the base conditions. A budget code of 0 means
// no budget is set and adds nothing. The blank test keeps a leading AND out of the text.
void TGridJO0511802::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  QStringList parts;
  if (!Text.trimmed().isEmpty()) parts << Text;
  if (CurrentBudCode() != 0) parts << QStringLiteral("Prv.BudCode=") + SqlIntLiteral(CurrentBudCode());
  parts << PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  Text = parts.join(QStringLiteral(" AND "));
}

// NN tells the row kinds apart: 1 entries and subtotals, 2 totals by accounts, 3 the grand total,
// 10 and 11 balances by CBC and by account, which BuildMo deletes at the end. For NN=1, NN1 is 0
// for a subtotal, 1 for an entry and 100 for an entry waiting to be regrouped. The table survives
// between runs, so creation tolerates an existing one.
void TGridJO0511802::CreateMoTable(TAmbQuery* Query) {
  const QString acc = QStringLiteral(" VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL,");
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + FMo + QStringLiteral(" (NN SMALLINT NULL,NN1 SMALLINT NULL,KeyProv INT NULL,") +
                           QStringLiteral("PlpCode INT NULL,HTable_Id VARCHAR(30) NULL,NameDoc VARCHAR(50) NULL,HDoc_Id INT NULL,") +
                           QStringLiteral("DateDoc TIMESTAMP(0) NULL,NumDoc VARCHAR(10) NULL,DateReg TIMESTAMP(0) NULL,Acc") + acc +
                           QStringLiteral("CBC VARCHAR(25) NULL,Deb") + acc + QStringLiteral("DebCBC VARCHAR(25) NULL,DebCOSGU VARCHAR(3) NULL,Cre") + acc +
                           QStringLiteral("CreCBC VARCHAR(25) NULL,CreCOSGU VARCHAR(3) NULL,SumPrv NUMERIC(19,4) NULL,") +
                           QStringLiteral("SumDebBeg NUMERIC(19,4) NULL,SumDebEnd NUMERIC(19,4) NULL,SumCreBeg NUMERIC(19,4) NULL,SumCreEnd NUMERIC(19,4) NULL,") +
                           QStringLiteral("Ind VARCHAR(") + QString::number(AllRefNameSize()) + QStringLiteral(") NULL,Comm VARCHAR(512) NULL)")});
}

// Merges the rows marked NN1=100 into new rows with NN1=1, adding up SumPrv, then deletes the
// marked ones. Columns outside the key list are lost: Acc and Cbc must be filled afterwards, and
// Ind is kept only when WithInd is set. The INSERT may read its own table, since it does not see
// the rows it is adding.
void TGridJO0511802::Regroup(TAmbQuery* Query, bool WithInd) {
  const QString keys = QStringLiteral("HTable_Id,NameDoc,HDoc_Id,DateDoc,NumDoc,DateReg,") + kTriples + QStringLiteral(",Comm,PlpCode") +
                       (WithInd ? QStringLiteral(",Ind") : QString());
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,KeyProv,") + keys + QStringLiteral(",SumPrv)"),
                       QStringLiteral("SELECT 1,1,MIN(KeyProv),") + keys + QStringLiteral(",SUM(SumPrv) FROM ") + FMo +
                           QStringLiteral(" WHERE NN=1 AND NN1=100 GROUP BY ") + keys + QLatin1Char(';'),
                       QStringLiteral("DELETE FROM ") + FMo + QStringLiteral(" WHERE NN1=100")});
}

// Replaces the entry's text, and for some kinds its document name, date or PlpCode, by data of the
// source document. Must run while HDoc_Id still holds the entry's own document key, because
// BuildMo later overwrites it for mfmove rows.
void TGridJO0511802::UpdateFromSources(TAmbQuery* Query) {
  const QString db = BuhDatabaseName();
  // A source table the database lacks is skipped.
  const auto has = [&db](const char* const* Tables) {
    for (int i = 0; i < 3 && Tables[i]; ++i)
      if (!TableExists(QLatin1String(Tables[i]), db)) return false;
    return true;
  };
  for (const TSource& s : kSources) {
    if (!has(s.Tables)) continue;
    // Source tables are compared in lower case: the entries spell them either way.
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Dst SET ") + QString::fromUtf8(s.Set) + QStringLiteral(" FROM ") +
                             QString::fromUtf8(s.From),
                         QStringLiteral("WHERE ") + QString::fromUtf8(s.Cond) + QStringLiteral(" AND lower(Dst.HTable_Id)=") + Lit(QLatin1String(s.Id))});
  }
}

// Calculates balances in a second temporary table and copies them into the journal as rows 10 and
// 11. Needs Acc filled in already, since outside BankMode the accounts to calculate are taken from
// the journal's rows.
void TGridJO0511802::AddBalances(TAmbQuery* Query, TDateTime Beg, TDateTime End) {
  const QString ost = QStringLiteral("tmp_MOOst");
  // Codes ticked in the SrcFin filter; with the filter off the list stays empty.
  QList<int> src;
  if (FltSrcFin && FltSrcFin->GetIsOn())
    for (int i = 0; i < FltSrcFin->GetItemCount(); ++i)
      if (FltSrcFin->GetItem(i).Checked) src << FltSrcFin->GetItem(i).Code;
  const QString bud = SqlIntLiteral(CurrentBudCode());
  const auto calc = [&](bool ByCbc, int ZhoCode) {
    CalcAccountBalances(false, QStringLiteral("#MOOst"), src, ByCbc, OwnCouNo(), FltCou, false, Beg, End, false, 7, ZhoCode, -1);
  };
  // Reads net opening and closing balances, debit minus credit. COALESCE makes an empty table
  // count as 0, and rounding to two places keeps smaller remainders from making equal balances
  // differ.
  const auto sums = [&](const QString& Where, Currency& Open, Currency& Close) {
    RunQueryLines(Query, true, {QStringLiteral("SELECT COALESCE(SUM(DbBeg),0)-COALESCE(SUM(CrBeg),0),COALESCE(SUM(DbEnd),0)-COALESCE(SUM(CrEnd),0) FROM ") + ost + Where});
    Open = Query->Fields(0)->AsCurrency().Round(2, TRoundMode::HalfAway);
    Close = Query->Fields(1)->AsCurrency().Round(2, TRoundMode::HalfAway);
    Query->Close();
  };
  // The helper is given the table's name to drop it when the work ends, so the early return inside
  // the lambda needs no cleanup of its own.
  accrep::RunDroppingTables(Query, {ost}, [&] {
    accrep::DropQuiet(Query, {ost});
    accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + ost + QLatin1Char('(') + BalanceTableColumnsSql() + QLatin1Char(')')});
    bool show = true;
    if (!BankMode) {
      // The accounts the entries stand under. With a journal account list, the next statement adds
      // the listed accounts that had no entries, cut to the same six characters, so that they show
      // their balances too; NOT EXISTS avoids listing an account twice, which would double it.
      accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + ost + QStringLiteral(" (Path,BudCode) SELECT DISTINCT Acc,") + bud + QStringLiteral(" FROM ") + FMo +
                           QStringLiteral(" WHERE COALESCE(Acc,'')<>''")});
      if (!ZhoAccPathCond.isEmpty())
        accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + ost + QStringLiteral(" (Path,BudCode) SELECT DISTINCT left(Acc.Path,6),") + bud +
                                 QStringLiteral(" FROM buhplan Acc WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) + QStringLiteral(" AND (") +
                                 ZhoAccPathCond + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM ") + ost + QStringLiteral(" O WHERE O.Path=left(Acc.Path,6))")});
      calc(true, 0);
    } else {
      const QString row = QStringLiteral("INSERT INTO ") + ost + QStringLiteral(" (Path,BudCode) VALUES (") + Lit(ZhoPath) + QLatin1Char(',') + bud + QLatin1Char(')');
      accrep::Exec(Query, {row});
      // First run: the account as a whole, with no journal given. The second run below is limited
      // to the chosen journal, and the two results are compared.
      calc(false, 0);
      Currency o1, e1, o2, e2;
      sums(QString(), o1, e1);
      // A fresh row: a journal without entries must not keep the first run's figures.
      accrep::Exec(Query, {QStringLiteral("TRUNCATE TABLE ") + ost + QLatin1Char(';'), row});
      calc(true, ChosenZhoCode());
      // The account's own rows: a CBC row may carry an empty CBC.
      sums(QStringLiteral(" WHERE COALESCE(IsCBC,0)=0"), o2, e2);
      // The journal shows balances only when its own entries make up the account's.
      show = o1 == o2 && e1 == e2;
    }
    // Leaves only the lambda. BuildMo goes on, and the journal shows its turnover without
    // balances.
    if (!show) return;
    // Account rows (11) and CBC rows (10) told apart by the calculator's flag: a CBC row of
    // entries without a CBC has an empty one and would count the account twice.
    const QString net = QStringLiteral("COALESCE(SUM(DbBeg),0)-COALESCE(SUM(CrBeg),0),COALESCE(SUM(DbEnd),0)-COALESCE(SUM(CrEnd),0) FROM ") + ost;
    // The net is first stored on the debit side, then a negative one is moved to credit. Debit 100
    // and credit 250 give -150, which becomes SumCreBeg 150 and SumDebBeg 0. Both assignments can
    // share one UPDATE because SQL reads the old values on the right-hand side. Opening and
    // closing are moved separately, as an account may change sides within the period.
    accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,Acc,Cbc,SumDebBeg,SumDebEnd)"),
                         QStringLiteral("SELECT 10,1,Path,Cbc,") + net + QStringLiteral(" WHERE COALESCE(IsCBC,0)<>0 GROUP BY Path,Cbc;"),
                         QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,Acc,SumDebBeg,SumDebEnd)"),
                         QStringLiteral("SELECT 11,1,Path,") + net + QStringLiteral(" WHERE COALESCE(IsCBC,0)=0 GROUP BY Path;"),
                         QStringLiteral("UPDATE ") + FMo + QStringLiteral(" SET SumCreBeg=-SumDebBeg,SumDebBeg=0 WHERE SumDebBeg<0;"),
                         QStringLiteral("UPDATE ") + FMo + QStringLiteral(" SET SumCreEnd=-SumDebEnd,SumDebEnd=0 WHERE SumDebEnd<0")});
  });
}

// Fills the journal's table from scratch. The order matters: source documents, collapsing,
// counterparties, asset movements, the account of each row, balances, totals. Each regrouping
// rewrites rows, so what a later step reads must still be there or be part of the grouping key.
void TGridJO0511802::BuildMo(TAmbQuery* Query) {
  CreateMoTable(Query);
  accrep::Exec(Query, {QStringLiteral("TRUNCATE TABLE ") + FMo});
  QString w;
  GetWhere(w);
  QStringList parts;
  if (!w.trimmed().isEmpty()) parts << w;
  // When entries are chosen by the journal's account list, the journal's own condition is left
  // out, and entries that touch those accounts are taken whatever journal they are in.
  if (!Checked(FltZhoByAcc) && FltZho && FltZho->GetIsOn()) {
    const QString z = FltZho->GetSql();
    if (!z.isEmpty()) parts << z;
  }
  if (BankMode && !ZhoPath.isEmpty()) {
    parts << QLatin1Char('(') + AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), ZhoPath) + QStringLiteral(" OR ") +
                 AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), ZhoPath) + QLatin1Char(')');
  } else {
    if (!ZhoAccCond.isEmpty()) parts << QLatin1Char('(') + ZhoAccCond + QLatin1Char(')');
    if (FltAcc && FltAcc->GetIsOn()) {
      const QString d = SideCond(FltAcc, QStringLiteral("Prv.Deb"));
      const QString c = SideCond(FltAcc, QStringLiteral("Prv.Cre"));
      // An entry fits when either side does, so the sides are joined by OR. Inverted, neither side
      // may match, which needs AND: with 30211 excluded, an entry with debit 30211 and credit
      // 20111 would still pass an OR through its credit side.
      if (!d.isEmpty() && !c.isEmpty())
        parts << QStringLiteral("((") + d + (FltAcc->GetInverted() ? QStringLiteral(") AND (") : QStringLiteral(") OR (")) + c + QStringLiteral("))");
    }
  }
  if (FltSrcFin && FltSrcFin->GetIsOn()) {
    QList<int> src;
    for (int i = 0; i < FltSrcFin->GetItemCount(); ++i)
      if (FltSrcFin->GetItem(i).Checked) src << FltSrcFin->GetItem(i).Code;
    if (!src.isEmpty())
      parts << SrcFinSetCondition(src, QStringLiteral("Deb.SrcFin")) << SrcFinSetCondition(src, QStringLiteral("Cre.SrcFin"));
  }
  // COALESCE counts a missing flag as 0, including the case where the outer join found no account
  // in the chart, so such entries are kept.
  if (BuhSection() && BuhSection()->HasRptDel()) parts << QStringLiteral("COALESCE(Deb.RptDel,0)=0 AND COALESCE(Cre.RptDel,0)=0");
  QString deb, cre;
  CouCondition(QString(), OwnCouNo(), FltCou, deb, QStringLiteral("Prv.DebReg"));
  CouCondition(QString(), OwnCouNo(), FltCou, cre, QStringLiteral("Prv.CreReg"));
  if (!deb.isEmpty()) parts << QStringLiteral("((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  const QString where = parts.isEmpty() ? QString() : QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));

  const QString prvKeys = QStringLiteral("Prv.HTable_Id,Prv.HDoc_Id,Prv.DateDoc,Prv.NumDoc,Prv.DateReg,Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,"
                                         "Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,Prv.Comm");
  // Entries that agree in document, date, accounts, codes and text become one row with their sum.
  // MIN(KeyProv) stands for the group, and FieldText later tells an entry from a subtotal by it.
  // The left() calls cut texts to the temporary table's widths, as PostgreSQL would reject longer
  // ones.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,KeyProv,HTable_Id,HDoc_Id,DateDoc,NumDoc,DateReg,") + kTriples +
                           QStringLiteral(",Comm,SumPrv)"),
                       QStringLiteral("SELECT 1,1,MIN(Prv.KeyProv),left(Prv.HTable_Id,30),Prv.HDoc_Id,Prv.DateDoc,left(Prv.NumDoc,10),Prv.DateReg,"
                                      "Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,left(Prv.Comm,512),SUM(Prv.SumPrv)"),
                       QStringLiteral("FROM BUHPROV Prv"),
                       QStringLiteral("LEFT OUTER JOIN buhplan Deb ON Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id"),
                       QStringLiteral("LEFT OUTER JOIN buhplan Cre ON Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id"), where,
                       QStringLiteral("GROUP BY ") + prvKeys});
  UpdateFromSources(Query);

  // Collapsing: the debit of the chosen account or below it becomes the account, named.
  if (FltAccZoom && FltAccZoom->GetIsOn()) {
    // Debits 30211 with 100 and 30221 with 50 in the same document, collapsed to 302, both get Deb
    // 302 and that account's name as text. Regroup then makes one row of 150, provided the
    // remaining keys, such as CBC and credit, agree. Ind is still empty here, so it is left out of
    // the key.
    QStringList accs;
    for (const QString& a : FltAccZoom->GetValueShifr().split(QLatin1Char(','), Qt::SkipEmptyParts)) accs << a.trimmed();
    for (const QString& a : accs)
      accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Dst SET NN1=100,Deb=") + Lit(a) +
                               QStringLiteral(",Comm=(SELECT left(Deb.Name,512) FROM buhplan Deb WHERE Deb.Path=") + Lit(a) + QStringLiteral(" AND ") +
                               PlanIdCondSql(QStringLiteral("Deb.Plan_Id")) + QStringLiteral(" LIMIT 1)"),
                           QStringLiteral("WHERE NN=1 AND ") + AccOrSubAccCondSql(QStringLiteral("Dst.Deb"), a)});
    if (!accs.isEmpty()) Regroup(Query, false);
  }

  // Counterparties of the documents, by their kind.
  RunQueryLines(Query, true, {QStringLiteral("SELECT DISTINCT HTable_Id FROM ") + FMo});
  QStringList kinds;
  for (Query->First(); !Query->Eof(); Query->Next())
    if (const QString k = Query->Fields(0)->AsString().trimmed(); !k.isEmpty()) kinds << k;
  Query->Close();
  for (const QString& k : kinds) FillDocCounterpartyNames(Query, k, FMo, QStringLiteral("HTable_Id"), QStringLiteral("HDoc_Id"), QStringLiteral("Ind"));
  // For bank orders the name comes from the plp row instead. It is cleared first, so an order
  // without a PlpCode ends up with no name. Relies on UpdateFromSources having set PlpCode.
  if (TableExists(QStringLiteral("plp"), BuhDatabaseName()))
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" SET Ind='' WHERE lower(HTable_Id)='border';"),
                         QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Dst SET Ind=left(plp.Name_Rec,") + QString::number(AllRefNameSize()) +
                             QStringLiteral(") FROM plp WHERE plp.KeyPlp=Dst.PlpCode AND plp.KeyPlp>0 AND lower(Dst.HTable_Id)='border'")});

  // Asset movement lines gathered per movement document.
  if (TableExists(QStringLiteral("MfMove"), BuhDatabaseName()) && TableExists(QStringLiteral("MfMoveDoc"), BuhDatabaseName())) {
    // HDoc_Id changes here from the movement line to its document, so lines of one document fall
    // into one group. Names were looked up by the line's key above, hence the order, and Ind is in
    // the grouping key so that they are kept.
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Dst SET NN1=100,HDoc_Id=dv.DocCode FROM MfMove dv JOIN MfMoveDoc mf ON mf.i_key=dv.DocCode"),
                         QStringLiteral("WHERE dv.i_key=Dst.HDoc_Id AND lower(Dst.HTable_Id)='mfmove' AND Dst.NN=1")});
    Regroup(Query, true);
  }

  // The account each row stands under.
  if (!DebAccCond.isEmpty())
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Prv SET Acc=SUBSTRING(Deb,1,6),Cbc=DebCbc WHERE ") + DebAccCond});
  if (!CreAccCond.isEmpty())
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Prv SET Acc=SUBSTRING(Cre,1,6),Cbc=CreCbc WHERE (") + CreAccCond +
                         QStringLiteral(") AND COALESCE(Acc,'')=''")});
  // With a fixed path the credit update runs last and has no such test: an entry with both sides
  // under the path stands under its credit account.
  if (!ZhoPath.isEmpty()) {
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Prv SET Acc=SUBSTRING(Deb,1,6),Cbc=DebCbc WHERE ") +
                             AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), ZhoPath) + QLatin1Char(';'),
                         QStringLiteral("UPDATE ") + FMo + QStringLiteral(" Prv SET Acc=SUBSTRING(Cre,1,6),Cbc=CreCbc WHERE ") +
                             AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), ZhoPath)});
  }

  // These rows carry no Acc, and the sums below skip NN=2; counted there, they would double the
  // turnover.
  if (Checked(FltByAcc))
    accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,Ind,") + kTriples + QStringLiteral(",SumPrv)"),
                         QStringLiteral("SELECT 2,'Итого по счетам',") + kTriples + QStringLiteral(",SUM(SumPrv) FROM ") + FMo +
                             QStringLiteral(" WHERE NN=1 GROUP BY ") + kTriples});

  AddBalances(Query, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));

  // Balances exist twice, by CBC (10) and by account (11), so each sum takes one kind: the grand
  // total and the CBC subtotals leave out 11, the account subtotals leave out 10. NN1<>0 skips the
  // CBC subtotals just added: with entries of 100 under a CBC and 50 without one, the account gets
  // 150, not 250. The balance rows are deleted once they have been summed.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,Cre,") + kSums + QLatin1Char(')'),
                       QStringLiteral("SELECT 3,'Итого',") + kSumsOf + QStringLiteral(" FROM ") + FMo + QStringLiteral(" WHERE NN<>2 AND NN<>11;"),
                       QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,Acc,Cbc,") + kSums + QLatin1Char(')'),
                       QStringLiteral("SELECT 1,0,Acc,Cbc,") + kSumsOf + QStringLiteral(" FROM ") + FMo,
                       QStringLiteral("WHERE NN NOT IN (2,3,11) AND COALESCE(Acc,'')<>'' AND COALESCE(Cbc,'')<>'' GROUP BY Acc,Cbc;"),
                       QStringLiteral("INSERT INTO ") + FMo + QStringLiteral(" (NN,NN1,Acc,") + kSums + QLatin1Char(')'),
                       QStringLiteral("SELECT 1,0,Acc,") + kSumsOf + QStringLiteral(" FROM ") + FMo,
                       QStringLiteral("WHERE NN NOT IN (2,3,10) AND NN1<>0 AND COALESCE(Acc,'')<>'' GROUP BY Acc;"),
                       QStringLiteral("DELETE FROM ") + FMo + QStringLiteral(" WHERE NN IN (10,11)")});
}

// The table has to be filled before the base class opens the query, as qSelect reads nothing else.
void TGridJO0511802::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  BuildMo(q.get());
  SetRebuildColumns(true);
  PrepareAndOpenQuery();
}

void TGridJO0511802::BuildQuery() {
  TGridPrint::BuildQuery();
  // Empty values sort first: the subtotal of an account and of a CBC lead their entries.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Acc,Cbc,NN,NN1,KeyProv,DateDoc,NumDoc,HTable_Id,NameDoc,HDoc_Id,Ind,DateReg,"),
                         QStringLiteral("Comm,SumDebBeg,SumCreBeg,"), QStringLiteral("Deb,DebCBC,DebCOSGU,"), QStringLiteral("Cre,CreCBC,CreCOSGU,"),
                         QStringLiteral("SumPrv,SumDebEnd,SumCreEnd,PlpCode"), QStringLiteral("FROM ") + FMo,
                         QStringLiteral("ORDER BY NN,Acc NULLS FIRST,Cbc NULLS FIRST,DateDoc NULLS FIRST,") + SqlRightAlignExpr(QStringLiteral("NumDoc"), 10) +
                             QStringLiteral(",DateReg,Deb,Cre")});
}

// Each item is caption;field;width. The operation date column is bound to Acc on purpose:
// FieldText shows the account or CBC there for a subtotal and the date for an entry. Captions that
// repeat are told apart by the bands set in RebuildColumns.
void TGridJO0511802::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата операции;Acc;10") << QStringLiteral("Дата;DateDoc;10") << QStringLiteral("Номер;NumDoc;8")
       << QStringLiteral("Наименование;HTable_Id;16") << QStringLiteral("Наименование показателя;Ind;18")
       << QStringLiteral("Содержание операции;Comm;24") << QStringLiteral("по дебету;SumDebBeg;10") << QStringLiteral("по кредиту;SumCreBeg;10")
       << QStringLiteral("Дебет;Deb;12") << QStringLiteral("Кредит;Cre;12") << QStringLiteral("Сумма;SumPrv;10") << QStringLiteral("по дебету;SumDebEnd;10")
       << QStringLiteral("по кредиту;SumCreEnd;10");
}

// Gives neighbouring columns a common heading. Field names are compared in lower case, and a field
// not named here gets an empty text, so no heading above it.
void TGridJO0511802::RebuildColumns() {
  TGridPrint::RebuildColumns();
  const auto band = [](const QString& f) -> QString {
    if (f == QLatin1String("datedoc") || f == QLatin1String("numdoc") || f == QLatin1String("htable_id")) return QStringLiteral("Документ");
    if (f == QLatin1String("sumdebbeg") || f == QLatin1String("sumcrebeg")) return QStringLiteral("Сальдо на начало периода");
    if (f == QLatin1String("deb") || f == QLatin1String("cre")) return QStringLiteral("Номер счета");
    if (f == QLatin1String("sumdebend") || f == QLatin1String("sumcreend")) return QStringLiteral("Сальдо на конец периода");
    return {};
  };
  SetBandedHeader(Grid, band, true, [](const QString&) { return true; });
}

// The window title follows the filter: the journal's name and the period are added after each
// reopening, and either is left out when it is not set.
void TGridJO0511802::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Журнал операций");
  if (const QString name = ChosenZhoName(); !name.isEmpty()) t += QLatin1Char(' ') + name;
  if (FltDateReg && FltDateReg->GetIsOn()) t += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));
  setWindowTitle(t);
}

// Text for HTable_Id and Acc, the two columns SetupFields connects. Other fields should not be
// passed in, because for an entry the code below the HTable_Id branch returns the operation date
// whatever the field.
QString TGridJO0511802::FieldText(TField* Field) const {
  TDataSet* ds = Field ? Field->DataSet() : nullptr;
  if (!ds) return {};
  const auto f = [ds](const char* Name) { return ds->FindField(QLatin1String(Name)); };
  // Total rows (NN 2 and 3) show their stored text; the rules below concern entries and subtotals.
  if (!f("NN") || f("NN")->AsInteger() != 1) return Field->AsString().trimmed();
  const QString name = Field->FieldName().toLower();
  if (name == QLatin1String("htable_id")) {
    // Order of preference for the document's name: a linked plp row, then the name found in the
    // source document, then the general text for the source table.
    if (f("PlpCode") && f("PlpCode")->AsInteger() != 0) return QStringLiteral("Заявка на кассовый расход");
    if (const QString doc = f("NameDoc") ? f("NameDoc")->AsString().trimmed() : QString(); !doc.isEmpty()) return doc;
    QString text;
    FTableText->GetText(*Field, text, true);
    return text;
  }
  // Subtotals are inserted without a KeyProv, so a nonzero one marks an entry.
  if (f("KeyProv") && f("KeyProv")->AsInteger() != 0)
    return f("DateReg")->IsNull() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), f("DateReg")->AsDateTime());
  // A CBC subtotal is indented by two blanks under its account; an account subtotal has no Cbc and
  // falls through to show Acc itself.
  if (f("Cbc") && !f("Cbc")->AsString().trimmed().isEmpty()) return QStringLiteral("  ") + f("Cbc")->AsString().trimmed();
  return Field->AsString().trimmed();
}

// Connects the display texts to the fields of the given data set. Fields that are not found are
// passed over.
void TGridJO0511802::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"HTable_Id", "Acc"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->OnGetText = [this](TField& F, QString& Text, bool) { Text = FieldText(&F); };
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
}

// Parameters of another class, or a null pointer, fail the cast and are returned unchanged, so the
// caller gets back the object it passed in.
TCustomGridPrintParms* JournalPrintParms(TCustomGridPrintParms* Parms) {
  if (auto* parms = dynamic_cast<TGridPrintParms*>(Parms)) {
    parms->CutColumn = true;
    parms->Orientation = 1;
    parms->SetDetailAutoHeight(true);
  }
  return Parms;
}

TCustomGridPrintParms* TGridJO0511802::CreatePrintParms() { return JournalPrintParms(TGridPrint::CreatePrintParms()); }

// Captions are set just before printing, so the form shows the filter as it then stands.
void TGridJO0511802::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  LTitle->SetCaption(QStringLiteral("Журнал операций ") + ChosenZhoName());
  QString acc;
  // A journal of a kind has no account filter, since SetJournalKind deletes it; its fixed path is
  // printed instead.
  if (BankMode) acc = ZhoPath;
  else if (FltAcc && FltAcc->GetIsOn()) acc = FltAcc->GetValueShifr();
  LAcc->SetCaption(acc.isEmpty() ? QString() : QStringLiteral("по ") + acc);
  LPeriod->SetCaption(PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue())));
  const TTableRec* firm = CurrentFirmRecord();
  LFirmShifr->SetCaption(FieldTextOf(firm, QStringLiteral("Okpo")).trimmed());
  LFirmName->SetCaption(FieldTextOf(firm, QStringLiteral("name")).trimmed());
  LBudName->SetCaption(CurrentBudCode() != 0 ? CurrentBudName() : QString());
}

// ==== the journal of a kind ====

TGridJO0511802ByZho::TGridJO0511802ByZho(QWidget* Parent) : TGridJO0511802(Parent) { setObjectName(QStringLiteral("GridJO0511802ByZho")); }

// Ties the window to the journal of the given kind. Kind 0, a section without the needed columns,
// or no such journal in the current chart of accounts leaves the general journal with its filters
// intact. If several journals have the kind, the one with the lowest Id is taken.
void TGridJO0511802ByZho::SetJournalKind(int Kind) {
  BankMode = false;
  JournalKind = Kind;
  if (Kind == 0 || !HasZhoKind(BuhSection()) || !HasZhoPath(BuhSection())) return;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT"), QStringLiteral("Id,Path"), QStringLiteral("FROM BUHZHO"),
                                QStringLiteral("WHERE Kind=") + SqlIntLiteral(Kind), QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                                QStringLiteral("ORDER BY Id")});
  if (q->IsEmpty()) {
    q->Close();
    return;
  }
  const int id = q->Fields(0)->AsInteger();
  ZhoPath = q->Fields(1)->AsString().trimmed();
  q->Close();
  FltDateReg->SetIsOn(true);
  // The account's balances need one period with a beginning and an end, which an inverted date
  // condition would not give.
  FltDateReg->CanInvert = false;
  BankMode = true;
  // The account is given by ZhoPath, so its filter is removed. The pointers must be cleared as
  // well: ApplyFilter, BuildMo and BeforePrintGrid test FltAcc before using it.
  delete FltAcc;
  FltAcc = nullptr;
  delete FltPlace;
  FltPlace = nullptr;
  // The journal stays visible in the filter but the user cannot change it, which keeps it in step
  // with the ZhoPath read from the same BUHZHO row.
  FltZho->SetValue(Variant(id));
  FltZho->SetIsOn(true);
  FltZho->UsrReadOnly = true;
}

TGridJO0511802ByBank::TGridJO0511802ByBank(QWidget* Parent) : TGridJO0511802ByZho(Parent) {
  setObjectName(QStringLiteral("GridJO0511802ByBank"));
  // Called from the constructor's body, when the base constructors have already created the
  // filters that it changes or deletes. The same holds for the two classes below.
  SetJournalKind(2);
}

TGridJO0511802ByKas::TGridJO0511802ByKas(QWidget* Parent) : TGridJO0511802ByZho(Parent) {
  setObjectName(QStringLiteral("GridJO0511802ByKas"));
  SetJournalKind(1);
}

TGridJO0511802ByRsp::TGridJO0511802ByRsp(QWidget* Parent) : TGridJO0511802ByZho(Parent) {
  setObjectName(QStringLiteral("GridJO0511802ByRsp"));
  SetJournalKind(3);
}

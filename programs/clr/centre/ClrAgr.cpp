/*
 * Shows agreements as a list and each one in a window, both fed from the table ClrAgrHst.
 * PrepareQuery ranks the signed states of every agreement and puts the wanted rows into a
 * temporary table; BuildQuery then selects from that table with the user's filters and order. The
 * grid works in two modes, told apart by whether it has a master record: the main list, or the
 * history page inside an agreement window. The grid opens the window for a row, and the window
 * names the same grid class for its second page, so SetFromHistory is what ends the nesting. One
 * table of state texts serves the list, the filter and the window.
 */
#include "ClrAgr.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "ClrLists.h"
#include "ClrRef.h"
#include "ClrSync.h"
#include "DBFlt.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

// ImportClick tests this for emptiness before calling it, so clearing it turns the import command
// into one that does nothing.
std::function<bool(QWidget* Owner)> TGridClrAgr::RunImport = [](QWidget* Owner) { return ShowImpAgr(Owner); };

namespace {

// Both modes use this one name, so PrepareQuery has to drop the table before it creates it.
const QString kWork = QStringLiteral("tmp_Hst");

// Three wordings of one state, held as UTF-8 literals; StateText picks one through a pointer to
// member.
struct TStateTexts {
  int State;
  const char* List;
  const char* Filter;
  const char* Window;
};
// The codes are every value that SqnStat & 48 can give, so a masked state always finds its row.
// The order here is also the order of the choices in the state filter.
constexpr TStateTexts kStates[] = {
    {0, "предв.", "Предварит.", "предварительный"},
    {16, "на охране", "На охране", "на охране"},
    {32, "приост.", "Приостан.", "приостановлен"},
    {48, "расторг.", "Снят.", "расторгнут"},
};

// State must already be masked with 48: 16 finds a row, while 17 matches none and gives an empty
// string.
QString StateText(int State, const char* TStateTexts::*Member) {
  for (const TStateTexts& s : kStates)
    if (s.State == State) return QString::fromUtf8(s.*Member);
  return {};
}

// A null record, a missing field and a null value all come back as 0, so callers cannot tell them
// from a stored zero.
int IntField(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

}  // namespace

QString ClrAgrStateListText(int State) { return StateText(State, &TStateTexts::List); }
QString ClrAgrStateFilterText(int State) { return StateText(State, &TStateTexts::Filter); }
QString ClrAgrStateWindowText(int State) { return StateText(State, &TStateTexts::Window); }

TClrAgrHstRec::TClrAgrHstRec() { SetRecName(QStringLiteral("ClrAgrHst")); }

// ==== TGridClrAgr ====

TGridClrAgr::TGridClrAgr(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Договоры"));
  TDBFlt* flt = Filter();
  flt->Title = QStringLiteral("Фильтр по договорам");
  flt->AutoSaveConfig = true;
  FltRegionCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRegionCode"), QStringLiteral("Район"),
                               QString(), QStringLiteral("RegionCode"), kClrRegionRef, false);
  // Applied while the working table is filled, before the current states are picked.
  FltRegionCode->ToSQL = false;
  // While this filter is off, PrepareQuery puts no region condition into its inner query and all
  // regions are listed. SetMasterRecord turns it on for a history page.
  FltRegionCode->SetIsOn(false);
  FltAgrDate = AddFltOff(flt, nullptr, "TFltDate", "FltAgrDate", "Дата", QStringLiteral("AgrDate"));
  SetMainDateFilter(FltAgrDate);
  // The agreements' own values, matched from the start in any case.
  const auto addValues = [flt](const char* Name, const char* Title, const char* Column) {
    AddFltValues(flt, nullptr, Name, Title, Column, FltOpt(fsoUpCase) | FltOpt(fsoSubLStr), QStringLiteral("ClrAgrHst"));
  };
  addValues("FltAgrNum", "Номер", "AgrNum");
  addValues("FltAgrAccount", "Лицевой счет", "AgrAccount");
  addValues("FltName", "Корреспондент", "Name");
  addValues("FltINN", "ИНН", "INN");
  addValues("FltKPP", "КПП", "KPP");
  addValues("FltAccount", "Р/Счет", "Account");
  AddFltOff(flt, nullptr, "TFltDate", "FltSgnDate", "Дата подписания", QStringLiteral("SgnDate"));
  // The cast is unchecked: the class name passed as text has to create a TFltBits.
  FltSqnStat = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("SqnStat"), QString(),
                                                     QStringLiteral("Состояние договора"), QStringLiteral("FltSqnStat"),
                                                     FltFieldCount(flt, nullptr)));
  // The same two bits that PrepareQuery and TFormClrAgr::SetRecord take as the state.
  FltSqnStat->Mask = 48;
  QStringList states;
  // Each choice is written as text;code, for example "На охране;16".
  for (const TStateTexts& s : kStates) states << QString::fromUtf8(s.Filter) + QLatin1Char(';') + QString::number(s.State);
  FltSqnStat->SetChoiceList(&states);
  // Terminated agreements stay hidden until chosen.
  for (int code : {0, 16, 32}) FltSqnStat->SetItemChecked(code, true);
  AddFltOff(flt, nullptr, "TFltNumeric", "FltSqnLstSum", "Сумма перечня", QStringLiteral("SqnLstSum"));
  AddFltOff(flt, nullptr, "TFltNumeric", "FltErrFine", "Штраф за лож.выз.", QStringLiteral("ErrFine"));
  AddFltOff(flt, nullptr, "TFltNumeric", "FltTaxSum", "Сумма НДС по перечню", QStringLiteral("TaxSum"));
  AddFltOff(flt, nullptr, "TFltReal", "FltTaxRate", "Ставка НДС по перечню", QStringLiteral("TaxRate"));

  qSelect->SetDatabaseName(CurrentDatabaseName());
  // TableName and KeyFields name the stored table although the rows are read from tmp_Hst; ID is
  // copied into the temporary table so that a row still leads to its record.
  TableName = QStringLiteral("ClrAgrHst");
  KeyFields = QStringLiteral("ID");
  // RegName exists only in tmp_Hst, where the join with ClrRegion supplies it. A column used for
  // ordering must be in that table's select list.
  DefaultOrder = QStringLiteral("RegName, Name, AgrNum");
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormClrAgr>();

  BtnImport = new QAction(QStringLiteral("Импорт"), this);
  BtnImport->setObjectName(QStringLiteral("BtnImport"));
  BtnImport->setToolTip(QStringLiteral("Импортировать договоры"));
  // The import button goes in front of the delete button; with a null BtnDelete, Qt would append
  // it at the end.
  if (ButtonBar) ButtonBar->insertAction(BtnDelete, BtnImport);
  connect(BtnImport, &QAction::triggered, this, [this] { RunCommand([this] { ImportClick(); }); });
  // Sets the grid up as the main list; a history page gets its master record later, and
  // SetMasterRecord then applies the mode again.
  ApplyMode();
  resize(980, 480);
}

TGridClrAgr::~TGridClrAgr() = default;

TDBFlt* TGridClrAgr::Filter() {
  return EnsureDBFlt(this);
}

// Has to run again whenever the master record changes, because actions, column layout and import
// button all depend on PageMode. Neither mode offers adding, changing or deleting; the history
// page also loses the filter action.
void TGridClrAgr::ApplyMode() {
  TActionSet actions = MakeActionSet({actView, actRefresh});
  if (!PageMode()) actions.set(size_t(actFilter));
  SetActions(actions);
  SetRights(MakeActionSet({actView, actRefresh, actFilter}));
  // The two modes keep their own column layouts.
  SetSubType(PageMode() ? QStringLiteral("1") : QStringLiteral("0"));
  // GetColumns gives a different set in each mode, so columns built for the other mode cannot be
  // kept.
  SetRebuildColumns(true);
  if (BtnImport) BtnImport->setVisible(!PageMode());
}

// The base call goes first because ApplyMode at the end looks at MasterRecord through PageMode. A
// null Rec leaves the region filter as it stands.
void TGridClrAgr::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (Rec) {
    // Agreements are identified by region and AgrCode together, so the history query needs the
    // region as well as the code. The filter is fixed to the master's region and closed to the
    // user, since another region would bring in the states of a different agreement.
    FltRegionCode->SetValue(Variant(IntField(Rec, "RegionCode")));
    FltRegionCode->SetIsOn(true);
    FltRegionCode->UsrEdit = false;
    FltRegionCode->UsrReadOnly = true;
    // Removing the action from the toolbar does not delete it, so ApplyMode can still use the
    // pointer.
    if (BtnImport && ButtonBar) ButtonBar->removeAction(BtnImport);
  }
  ApplyMode();
}

// The caller takes over the returned record; until release the unique_ptr frees it if a call here
// throws. Owner plays no part in the result.
TFldsRec* TGridClrAgr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  auto rec = std::make_unique<TClrAgrHstRec>();
  rec->SetDatabaseName(CurrentDatabaseName());
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("ID"), QString());
  return rec.release();
}

// An import that brought nothing leaves the list and its current row untouched; only a true result
// leads to Reopen.
void TGridClrAgr::ImportClick() {
  if (!RunImport || !RunImport(this)) return;
  Variant key;
  GetCurrentKey(key);
  LocateKey(key);
  Reopen();
}

// The inner query numbers the states of each agreement, newest first, and the outer one picks by
// that number or by the master record. Take three states: one signed in March with HstCode 1, two
// signed on the same day in May with HstCode 2 and 3. The one with HstCode 3 gets Rn 1 and stands
// in the list; the history opened from it shows the other two.
void TGridClrAgr::PrepareQuery() {
  DropWorkTable(qSelect->DatabaseName(), kWork);
  // The region is part of the partition key, so narrowing it before the ranking changes no Rn. A
  // condition on the state must not go here: with terminated rows removed first, an agreement
  // terminated last would turn up under its older state.
  QString cond = FltRegionCode->GetIsOn() ? FltRegionCode->GetSql() : QString();
  QString outer;
  if (PageMode()) {
    // The history takes the agreement's states whatever their Rn, except the one already open in
    // the window.
    AppendAndCond(outer, QStringLiteral("H.AgrCode = ") + SqlIntLiteral(IntField(MasterRecord, "AgrCode")));
    AppendAndCond(outer, QStringLiteral("H.ID <> ") + SqlIntLiteral(IntField(MasterRecord, "ID")));
  } else {
    // The current state of each agreement in each region: its latest signing date, and the
    // highest state number among the rows of that date.
    AppendAndCond(outer, QStringLiteral("H.Rn = 1"));
  }
  QStringList cases;
  // Building the CASE from kStates keeps the list wording equal to ClrAgrStateListText.
  for (const TStateTexts& s : kStates)
    cases << QStringLiteral("WHEN ") + SqlIntLiteral(s.State) + QStringLiteral(" THEN ") + SqlStrLiteral(QString::fromUtf8(s.List));
  // A null SqnStat counts as 0 and reads "предв.". NULLS LAST ranks unsigned rows behind signed
  // ones, since a descending sort would otherwise put nulls first in PostgreSQL. The left join
  // keeps agreements whose region is not in ClrRegion, with an empty RegName. Both branches above
  // add to outer, so the closing WHERE is never left bare.
  RunWorkLines(qSelect->DatabaseName(),
               {QStringLiteral("CREATE TEMP TABLE ") + kWork + QStringLiteral(" AS"),
                QStringLiteral("SELECT H.ID, H.RegionCode, H.AgrCode, H.HstCode, H.AgrDate, H.AgrNum, H.AgrAccount, H.Name, H.INN,"),
                QStringLiteral("  H.KPP, H.Account, H.SgnDate, H.SqnStat, H.SqnLstSum, H.ErrFine, H.TaxSum, H.TaxRate, H.RegDate,"),
                QStringLiteral("  CAST(CASE COALESCE(H.SqnStat, 0) & 48 ") + cases.join(QLatin1Char(' ')) +
                    QStringLiteral(" END AS VARCHAR(20)) AS StatName,"),
                QStringLiteral("  CAST(R.Name AS VARCHAR(100)) AS RegName, H.HstCode AS LastHst"),
                QStringLiteral("FROM (SELECT A.*, row_number() OVER (PARTITION BY A.RegionCode, A.AgrCode"),
                QStringLiteral("        ORDER BY A.SgnDate DESC NULLS LAST, A.HstCode DESC) AS Rn"),
                QStringLiteral("      FROM ClrAgrHst A") + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) +
                    QStringLiteral(") H"),
                QStringLiteral("LEFT JOIN ClrRegion R ON R.Code = H.RegionCode"), QStringLiteral("WHERE ") + outer});
  TGridTools::PrepareQuery();
}

// Assign replaces the query text after the base call. The filter and order columns are resolved
// against tmp_Hst, so a new filter field also needs its column in the select list of PrepareQuery.
// Without conditions the word WHERE is left out.
void TGridClrAgr::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT * FROM ") + kWork, where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where, order});
}

void TGridClrAgr::Reopen() {
  ReopenOverWorkTable(qSelect->DatabaseName(), kWork, [this] { TGridTools::Reopen(); });
}

// Entries read caption;field;width. The history page has no region column because its rows share
// one region.
void TGridClrAgr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (!PageMode()) List << QStringLiteral("Район;RegName;30");
  List << QStringLiteral("Договор;AgrNum;10") << QStringLiteral("Дата;AgrDate;10") << QStringLiteral("Лицевой счет;AgrAccount;10")
       << QStringLiteral("Статус;StatName;10") << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("ИНН;INN;10")
       << QStringLiteral("КПП;KPP;10") << QStringLiteral("Р/Счет;Account;30") << QStringLiteral("Дата подписания;SgnDate;15")
       << QStringLiteral("Сумма;SqnLstSum;10") << QStringLiteral("Штраф;ErrFine;10") << QStringLiteral("НДС;TaxSum;10");
}

// The form learns its origin before the base call sets it up. A window opened from a history row
// therefore offers no further history.
bool TGridClrAgr::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* agr = qobject_cast<TFormClrAgr*>(Form)) agr->SetFromHistory(PageMode());
  return TGridTools::SetupEditForm(Action, Form);
}

// ==== TFormClrAgr ====

TFormClrAgr::TFormClrAgr(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Договор"));
  DesignCaption = QStringLiteral("Договор");
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Договор"), QStringLiteral("TabMain"));
  auto* grid = new QGridLayout(main);
  int row = 0;
  // Places a label and editor in the left half (column 0) or right half (column 2) of the current
  // row. Only the right half moves on to the next row: EAgrNum and EAgrDate share row 0, then
  // EAgrAccount starts row 1. A left field with no partner needs the row advanced by hand.
  const auto add = [&](const char* Name, const char* Field, const char* Caption, int Column = 0) {
    auto* label = new QLabel(QString::fromUtf8(Caption), main);
    auto* edit = new TFldEdit(main);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetFieldName(QString::fromLatin1(Field));
    edit->SetLabelControl(label);
    grid->addWidget(label, row, Column);
    grid->addWidget(edit, row, Column + 1);
    if (Column > 0) ++row;
    return edit;
  };
  EAgrNum = add("EAgrNum", "AgrNum", "№");
  EAgrDate = add("EAgrDate", "AgrDate", "Дата", 2);
  EAgrAccount = add("EAgrAccount", "AgrAccount", "Лицевой счет");
  grid->addWidget(new QLabel(QStringLiteral("Статус"), main), row, 2);
  LStatus = new QLabel(main);
  LStatus->setObjectName(QStringLiteral("LStatus"));
  grid->addWidget(LStatus, row++, 3);
  EName = new TFldEdit(main);
  EName->setObjectName(QStringLiteral("EName"));
  EName->SetFieldName(QStringLiteral("NAME"));
  grid->addWidget(new QLabel(QStringLiteral("Корреспондент"), main), row, 0);
  grid->addWidget(EName, row++, 1, 1, 3);
  EINN = add("EINN", "INN", "ИНН");
  EKPP = add("EKPP", "KPP", "КПП", 2);
  EAccount = new TFldEdit(main);
  EAccount->setObjectName(QStringLiteral("EAccount"));
  EAccount->SetFieldName(QStringLiteral("Account"));
  grid->addWidget(new QLabel(QStringLiteral("Р/Счет"), main), row, 0);
  grid->addWidget(EAccount, row++, 1, 1, 3);
  ESqnLstSum = add("ESqnLstSum", "SqnLstSum", "Cумма");
  EErrFine = add("EErrFine", "ErrFine", "Штрафы", 2);
  ETaxSum = add("ETaxSum", "TaxSum", "НДС");
  // ETaxSum has no right-hand partner, so without this step the region panel would land on the
  // same row.
  ++row;
  // Label, code and name sit in one panel so that SetFromHistory can hide them together.
  PRegion = new QWidget(main);
  PRegion->setObjectName(QStringLiteral("PRegion"));
  auto* region = new QHBoxLayout(PRegion);
  region->setContentsMargins(0, 0, 0, 0);
  LRegion = new QLabel(QStringLiteral("Район"), PRegion);
  ERegionCode = new TAmbFldRefLookup(PRegion);
  ERegionCode->setObjectName(QStringLiteral("ERegionCode"));
  ERegionCode->SetFieldName(QStringLiteral("RegionCode"));
  ERegionCode->SetLabelControl(LRegion);
  ERegionCode->setFixedWidth(90);
  auto* regionName = new TAmbLabel(PRegion);
  regionName->setObjectName(QStringLiteral("ERegionName"));
  regionName->SetBevelInner(bvLowered);
  ERegionCode->SetDisplayControl(regionName);
  region->addWidget(LRegion);
  region->addWidget(ERegionCode);
  region->addWidget(regionName, 1);
  grid->addWidget(PRegion, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The page is added empty at index 1; GetPageFormClass names the grid that belongs there.
  // SetFromHistory and GetPageActions rely on the same index, so the order of the pages matters.
  Pages->AddPage(QStringLiteral("История"), QStringLiteral("TabHst"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(720, 400);
}

TFormClrAgr::~TFormClrAgr() = default;

void TFormClrAgr::SetFromHistory(bool Value) {
  FFromHistory = Value;
  Pages->setTabVisible(1, !Value);
  PRegion->setVisible(!Value);
  if (Value) SetSubType(QStringLiteral("Hst"));
}

void TFormClrAgr::SetRecord(TFldsRec* Rec) {
  // Money shows with its kopecks.
  if (Rec)
    for (const char* name : {"SqnLstSum", "ErrFine", "TaxSum"})
      if (auto* f = dynamic_cast<TFldNumeric*>(Rec->FindField(QString::fromLatin1(name)))) f->DisplayFormat = QStringLiteral("0.00");
  // A null Rec is passed on to the base as well; only the steps below need a record.
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  // SqnStat 17 gives 17 & 48 = 16 and so "на охране"; a null one gives 0, "предварительный". The
  // signing date follows only when it is set.
  QString status = ClrAgrStateWindowText(IntField(Rec, "SqnStat") & 48);
  if (const TFldRec* f = Rec->FindField(QStringLiteral("SgnDate")); f && !f->IsNull())
    status += QStringLiteral(" с ") + f->GetAsDateTime().ToDateTime().toString(QStringLiteral("dd.MM.yyyy"));
  LStatus->setText(status);
  ERegionCode->SetupForRef(ClrRegionRef(), 90, LRegion, true, 4);
}

// Page 0 carries its editors directly and gets an empty class, as does the history page of a
// window opened from history.
TFormClass TFormClrAgr::GetPageFormClass(int Index) {
  return Index == 1 && !FFromHistory ? TFormClass::Of<TGridClrAgr>() : TFormClass();
}

// The base result is kept as the return value, but on the history page its action set is replaced,
// whatever it allowed.
bool TFormClrAgr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 1) Result = MakeActionSet({actView, actRefresh});
  return editing;
}

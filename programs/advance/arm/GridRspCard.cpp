/*
 * Shows the cards of accountable persons with their current balances, edits a card, moves marked
 * cards to another budget and prints a person's turnover statement. A balance is the card's
 * opening sum plus the signed sum of the RSPDOC documents dated from the opening date on. The list
 * and the statement each fill a temporary table in PrepareQuery and then open a query that
 * BuildQuery writes over it. The card window computes the same balance for one record and
 * refreshes it as the sum, the date or the documents page change.
 */
#include "GridRspCard.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Employee.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormRspIni.h"
#include "GridRspMis.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspOstByCbc.h"
#include "RspRecords.h"
#include "RspReportPeriod.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "Subdivision.h"
#include "TempTableBuild.h"
#include "UnderGrid.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

// The window class for the card's first page is kept in a variable, and GetPageFormClass reads it
// each time, so assigning another class changes that page without touching the card window.
TFormClass RspCardReportsPageClass = TFormClass::Of<TGridRspMis>();

namespace RspCardHooks {
// Returns true only when the reference exists, a value was picked and its key is not empty.
// CheckAction treats false as a cancelled choice and drops the action. Being a std::function, it
// can be replaced to supply a value without a dialog.
std::function<bool(int Number, Variant& Key)> ChooseRefValue = [](int Number, Variant& Key) {
  TCustomRef* ref = FindRefByNumber(Number);
  QString text;
  return ref && ref->SelectValue(Key, text, true, true) && !RefKeyIsEmpty(Key);
};
}  // namespace RspCardHooks

namespace {

// These names go to RunDroppingTable; the SQL below spells the same tables tmp_TmpCard and
// tmp_RspSODoc.
const QString kTmpCard = QStringLiteral("#TmpCard");
const QString kTmpSODoc = QStringLiteral("#RspSODoc");

// A document's signed amount: issues (and documents without a direction) add, returns subtract.
const QString kSignedSum = QStringLiteral("CASE COALESCE(%1FlgDir,0) WHEN 0 THEN %1SumDoc ELSE -%1SumDoc END");

// The prefix is an alias with its dot, or empty for a query on one table. QString::arg replaces
// every %1, so "Doc." gives Doc.FlgDir and both Doc.SumDoc at once. An issue of 500 and a return
// of 120 then sum to 380.
QString SignedSum(const QString& Prefix) { return kSignedSum.arg(Prefix); }

// If the section cannot be obtained, cards are treated as kept without budgets instead of the
// exception reaching the window being built.
bool CardsByBudget() {
  try {
    return RspSection()->CardByBudget();
  } catch (...) {
    return false;
  }
}

// When the section's rights cannot be read, the full record action set from RecordActionSet() is
// used.
TActionSet CardRightsOrAll() {
  try {
    return RspSection()->CardRights;
  } catch (...) {
    return RecordActionSet();
  }
}

// Halves go away from zero: 2.345 shows as 2.35 and -2.345 as -2.35.
QString MoneyText(Currency C) { return FormatCurr(QStringLiteral("0.00"), C.Round(2, TRoundMode::HalfAway)); }

// The current field count is passed as the position, so each new filter goes after those already
// added. The title is decoded as UTF-8 because it holds Cyrillic text; the class and name are
// plain Latin.
TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// For statements that return no rows; queries whose result is read pass true to RunQueryLines
// instead.
void RunLines(TAmbQuery& Q, const QStringList& Lines) { RunQueryLines(&Q, false, Lines); }

// SUM over no rows gives one row holding NULL, which becomes zero here. The query is closed before
// returning, so the caller can use it again.
Currency ScalarMoney(TAmbQuery& Q, const QStringList& Lines) {
  RunQueryLines(&Q, true, Lines);
  const Currency c = Q.IsEmpty() || Q.Fields(0)->IsNull() ? Currency() : Q.Fields(0)->AsCurrency();
  Q.Close();
  return c;
}

}  // namespace

// Looks for another card of the same person, and of the same budget where cards are kept by
// budget. The record's own KeyRsp is excluded, so a card never counts as its own duplicate. The
// caller must fill CodeEmp and BudCode first, since both are read from the record.
bool CardExists(const TFldsRec& Rec) {
  QStringList sql{QStringLiteral("SELECT 1 FROM RSPCARD"), QStringLiteral("WHERE CodeEmp=") + SqlIntLiteral(FieldIntOf(Rec, QStringLiteral("CodeEmp"))),
                  QStringLiteral("AND KeyRsp<>") + SqlIntLiteral(FieldIntOf(Rec, QStringLiteral("KeyRsp")))};
  if (CardsByBudget()) {
    // In SQL a comparison with NULL never holds, so a card without a budget has to be matched with
    // IS NULL.
    const TFldRec* bud = Rec.FindField(QStringLiteral("BudCode"));
    sql << (bud && !bud->IsNull() ? QStringLiteral("AND BudCode=") + SqlIntLiteral(bud->GetAsInteger()) : QStringLiteral("AND BudCode IS NULL"));
  }
  sql << QStringLiteral("LIMIT 1");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, sql);
  const bool found = !q.IsEmpty();
  q.Close();
  return found;
}

// A zero DateRest sets no lower date limit, so all the person's documents are summed. BudCode is
// used only when ByBudget is true. The opening sum is not included; ShowCurrentBalance adds it.
Currency CardDocumentsSum(int CodeEmp, TDateTime DateRest, bool ByBudget, int BudCode) {
  QStringList sql{QStringLiteral("SELECT SUM(") + SignedSum(QString()) + QStringLiteral(")"), QStringLiteral("FROM RSPDOC"),
                  QStringLiteral("WHERE CodeEmp=") + SqlIntLiteral(CodeEmp)};
  if (!DateRest.IsZero()) sql << QStringLiteral("AND DateReg>=") + SqlDateLiteral(DateRest);
  if (ByBudget) sql << QStringLiteral("AND BudCode=") + SqlIntLiteral(BudCode);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  return ScalarMoney(q, sql);
}

// ==== the card list ====

TGridRspCard::TGridRspCard(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRspCard"));
  setWindowTitle(QStringLiteral("Картотека"));
  // Read once and kept for the life of the list. The filters, the temporary table, the query and
  // the columns all depend on it and must agree with each other.
  ByBudget = CardsByBudget();
  {
    TEmpRefClass* emp = EmployeeRef();
    // Tells whether employees carry the WhoseType mark; the related filters, query fields and
    // columns appear only then.
    HasWhoseType = emp && emp->HasWhoseType;
  }
  auto* flt = EnsureDBFlt(this);
  AddEmployeeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Card.CodeEmp"), QStringLiteral("Сотрудник"),
                    QStringLiteral("FltCodeEmp"));
  AddSubdivisionFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Emp.SbdCode"), QStringLiteral("FltSbd"));
  Add(flt, "TFltBoolean", QStringLiteral("Emp.Del"), "Удаленные сотрудники", "FltDel");
  // The cast relies on the class name "TFltDate" producing a TCustomFltDate; the two must be
  // changed together.
  auto* date = static_cast<TCustomFltDate*>(Add(flt, "TFltDate", QStringLiteral("Card.DateRest"), "Дата нач.остатка", "FltDateRest"));
  const int year = QDate::currentDate().year();
  // The list opens limited to cards whose opening date falls in the current calendar year, 1
  // January to 31 December. Both bounds are switched on, so older cards show only after the user
  // changes this filter.
  date->SetMinValue(TDateTime::EncodeDate(year, 1, 1).Value());
  date->SetMaxValue(TDateTime::EncodeDate(year, 12, 31).Value());
  date->SetMinOn(true);
  date->SetMaxOn(true);
  FltDateRest = date;
  if (ByBudget) FltBudget = AddBudgetFilter(flt, nullptr, QStringLiteral("Card.BudCode"));
  if (HasWhoseType) {
    Add(flt, "TFltBoolean", QStringLiteral("Emp.WhoseType"), "Сторонние", "FltWhoseType");
    AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOwnCode"), QStringLiteral("Организация"), QString(),
                 QStringLiteral("Emp.OwnCode"), kFirmRef, false);
  }
  FltCou = AddCouFilter(flt, QStringLiteral("Card.Reg"));

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("RSPCARD");
  KeyFields = QStringLiteral("KeyRsp");
  // EmpName is the alias given in BuildQuery. The key after it keeps the order stable for people
  // with equal names and for one person's several cards.
  DefaultOrder = QStringLiteral("EmpName,Card.KeyRsp");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormRspCard>();

  // The totals stand under the grid.
  LMess = AddLabelUnderGrid(PanelGrid, "LMess");

  nReps = MenuBar->addMenu(QStringLiteral("Отчеты"));
  nReps->setObjectName(QStringLiteral("nReps"));
  nRspSOdoc = nReps->addAction(QStringLiteral("Сальдо-оборотная ведомость по документам"));
  nRspSOdoc->setObjectName(QStringLiteral("nRspSOdoc"));
  connect(nRspSOdoc, &QAction::triggered, this, [this] { RunCommand([this] { ShowStatement(); }); });
  nUtil = MenuBar->addMenu(QStringLiteral("Утилиты"));
  nUtil->setObjectName(QStringLiteral("nUtil"));
  NChgSel = nUtil->addAction(QStringLiteral("Изменение выделенных..."));
  NChgSel->setObjectName(QStringLiteral("NChgSel"));
  NChgSel->setVisible(ByBudget);
  // The whole menu is hidden along with its single command, otherwise an empty menu would remain.
  nUtil->menuAction()->setVisible(ByBudget);
  connect(NChgSel, &QAction::triggered, this, [this] { RunCommand([this] { ChangeMarkedCards(); }); });

  // The centre is shown as its number text, read from the left like the other texts.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };

  // Starts from the actions the base class offers and takes out selection and refresh.
  TActionSet actions;
  GetActions(actions);
  for (int a : {actSelect, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  SetRights(CardRightsOrAll());
  resize(1000, 520);
}

// The grid lets go of its record before the members are destroyed, since ChangeMarkedCards may
// have given it the object that FRec owns.
TGridRspCard::~TGridRspCard() { SetRecord(nullptr); }

TFldsRec* TGridRspCard::CreateRecord() { return new TRspCardRec(qSelect->DatabaseName()); }

// Sets the budget filter from the current budget before the list opens. With no current budget the
// filter is cleared as well as switched off, so no earlier value remains in it.
int TGridRspCard::Execute() {
  if (ByBudget && FltBudget) {
    const int bud = CurrentBudCode();
    if (bud != 0) {
      FltBudget->SetValue(Variant(bud));
      FltBudget->SetIsOn(true);
    } else {
      FltBudget->ClearValue();
      FltBudget->SetIsOn(false);
    }
  }
  return TGridTools::Execute();
}

// Adds the place restriction from the settings to the user's filters. The Card alias means RSPCARD
// here, as this condition is applied while the temporary table is being filled.
void TGridRspCard::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  const QString place = RspSettings().PlaceCondition(QStringLiteral("Card.Place"));
  if (!place.isEmpty()) AppendAndCond(Text, place);
}

// Copies the filtered cards into a temporary table, works out each balance there, shows the totals
// and opens the list. The filters act only on the first INSERT; later steps see just the chosen
// cards. For example, an opening sum of 1000 with a later issue of 500 and a return of 120 gives a
// current balance of 1380.
void TGridRspCard::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // All work that needs the temporary table, including opening the list, is done inside this
  // callback.
  RunDroppingTable(&q, kTmpCard, [&] {
    QString where;
    GetWhereClause(where);
    // A temporary table lives as long as the database session, so one left from an earlier opening
    // would make the CREATE fail.
    RunLines(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_TmpCard")});
    RunLines(q, {QStringLiteral("CREATE TEMP TABLE tmp_TmpCard (KeyRsp INT NULL, CodeEmp INT NULL, Reg SMALLINT NULL,") +
                     (ByBudget ? QStringLiteral(" BudCode INT NULL,") : QString()) +
                     QStringLiteral(" SbdCode INT NULL, SumRest NUMERIC(19,4) NULL, SumCurRest NUMERIC(19,4) NULL, DateRest TIMESTAMP(0) NULL)")});
    const QString bud = ByBudget ? QStringLiteral("BudCode,") : QString();
    // The aliases Card and Emp are the ones used in the filter columns set up in the constructor;
    // renaming them here would break the WHERE text.
    RunLines(q, {QStringLiteral("INSERT INTO tmp_TmpCard (KeyRsp,CodeEmp,Reg,") + bud + QStringLiteral("SbdCode,SumRest,DateRest)"),
                 QStringLiteral("SELECT Card.KeyRsp,Card.CodeEmp,Card.Reg,") + (ByBudget ? QStringLiteral("Card.BudCode,") : QString()) +
                     QStringLiteral("Emp.SbdCode,Card.SumRest,Card.DateRest"),
                 QStringLiteral("FROM RSPCARD Card"), QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Card.CodeEmp"), where});
    // A card without a date sees no document: the comparison with NULL never holds.
    RunLines(q, {QStringLiteral("UPDATE tmp_TmpCard Dst SET"),
                 QStringLiteral("SumCurRest = COALESCE(Dst.SumRest,0)+COALESCE((SELECT SUM(") + SignedSum(QStringLiteral("Doc.")) + QStringLiteral(")"),
                 QStringLiteral("FROM RSPDOC Doc"), QStringLiteral("WHERE Doc.CodeEmp = Dst.CodeEmp"),
                 ByBudget ? QStringLiteral("AND Doc.BudCode=Dst.BudCode") : QString(), QStringLiteral("AND Doc.DateReg>=Dst.DateRest), 0)")});
    // An aggregate query returns one row even for an empty table. The count is then 0 and the sum
    // NULL, which is why only the sum is tested for NULL.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*), SUM(SumCurRest) FROM tmp_TmpCard")});
    CardCount = q.Fields(0)->AsInteger();
    CurRestTotal = q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency();
    q.Close();
    LMess->setText(QStringLiteral(" Кол-во карточек: ") + QString::number(CardCount) + QStringLiteral(" Текущий остаток: ") +
                   MoneyText(CurRestTotal));
    PrepareAndOpenQuery();
  });
}

// Card is now the alias of the temporary table, so each Card column named here must also be
// created and filled in PrepareQuery. The filters are not repeated, as the table already holds
// only matching rows.
void TGridRspCard::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  QStringList sql{QStringLiteral("SELECT Card.KeyRsp,Card.CodeEmp,Card.SumRest,Card.DateRest,Card.SumCurRest,Emp.TabNum,"),
                  (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.family")) + QStringLiteral(" EmpName,Card.Reg")};
  QStringList joins{QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Card.CodeEmp")};
  if (HasWhoseType) {
    TCustomRef* firm = FirmRef();
    // Without the reference a NULL column takes the name's place, so the column list in GetColumns
    // still finds its field. The budget and the subdivision are handled the same way.
    sql << QStringLiteral(",Emp.WhoseType,CASE COALESCE(Emp.WhoseType,0) WHEN 1 THEN 'Да' ELSE '' END WhoseTypeStr,") +
               (firm ? firm->QualifiedName(QStringLiteral("Own")) : QStringLiteral("NULL")) + QStringLiteral(" OwnName");
    if (firm) joins << firm->GetJoin(QStringLiteral("Own"), QStringLiteral("Emp.OwnCode"));
  }
  if (ByBudget) {
    TCustomRef* bud = BudgetRef();
    sql << QStringLiteral(",Card.BudCode,") + (bud ? bud->QualifiedName(QStringLiteral("Bud")) : QStringLiteral("NULL")) + QStringLiteral(" BudName");
    if (bud) joins << bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Card.BudCode"));
  }
  TCustomRef* sbd = SubdivisionRef();
  sql << QStringLiteral(",") + (sbd ? sbd->QualifiedName(QStringLiteral("Sbd")) : QStringLiteral("NULL")) + QStringLiteral(" SbdName");
  if (sbd) joins << sbd->GetJoin(QStringLiteral("Sbd"), QStringLiteral("Card.SbdCode"));
  QString order;
  GetOrderByClause(order);
  sql << QStringLiteral("FROM tmp_TmpCard Card") << joins << order;
  qSelect->SQL().Assign(sql);
}

// Each entry is a title, a field and a width, separated by semicolons. The optional columns follow
// the same two flags that BuildQuery uses to add their fields.
void TGridRspCard::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Таб.номер;Emp.TabNum;10") << QStringLiteral("Ф.И.О.;EmpName;30") << QStringLiteral("Нач.остаток;SumRest;15")
       << QStringLiteral("От;DateRest;10") << QStringLiteral("Тек.остаток;SumCurRest;15") << QStringLiteral("Подразделение;SbdName;15");
  if (ByBudget) List << QStringLiteral("Бюджет;BudName;15");
  if (HasWhoseType) List << QStringLiteral("Сторонний;WhoseTypeStr;8") << QStringLiteral("Организация;OwnName;15");
  List << QStringLiteral("ЦОУ;Reg;12");
}

void TGridRspCard::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
}

// Prepares the record for adding or copying and guards deletion. Setting Action to actNone cancels
// the operation, which happens when a choice is abandoned or the person already has a card. The
// base class goes first and may already have cancelled it.
void TGridRspCard::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (Action == actNone || !rec) return;
  if (Action == actAdd || Action == actCopy) {
    // A new card takes the budget from the filter when that is switched on and filled; otherwise
    // the user is asked. A copy keeps the budget of its source.
    if (Action == actAdd && ByBudget) {
      Variant bud;
      if (FltBudget && FltBudget->GetIsOn() && !RefKeyIsEmpty(FltBudget->SelectedCode)) bud = FltBudget->SelectedCode;
      else if (!RspCardHooks::ChooseRefValue(kBudgetRef, bud)) {
        Action = actNone;
        return;
      }
      SetFieldOf(rec, QStringLiteral("BudCode"), Variant(bud.ToInt()));
    }
    Variant emp;
    if (!RspCardHooks::ChooseRefValue(kEmployeeRef, emp)) {
      Action = actNone;
      return;
    }
    SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant(emp.ToInt()));
    SetFieldOf(rec, QStringLiteral("Reg"), Variant(OwnCouNo()));
    // This must follow the assignments above, because CardExists reads the person and the budget
    // from the record.
    if (CardExists(*rec)) {
      ShowMessage(QStringLiteral("Есть карточка на этого подотчетника!"));
      Action = actNone;
      return;
    }
    // These values are set for a copy too, so it starts from today and carries the current place
    // and login, not those of its source.
    SetFieldOf(rec, QStringLiteral("DateRest"), Variant(TDateTime::Today()));
    SetFieldOf(rec, QStringLiteral("Place"), Variant(CurrentPlace()));
    SetFieldOf(rec, QStringLiteral("Shuser"), Variant(CurrentLoginName()));
    return;
  }
  // A card with documents is opened for viewing instead of being deleted. Documents of any date
  // count, even those before the card's opening date; with budgets, only those of the card's own
  // budget do.
  if (Action == actDelete) {
    QStringList sql{QStringLiteral("SELECT 1 FROM RSPDOC"), QStringLiteral("WHERE CodeEmp=") + SqlIntLiteral(FieldIntOf(rec, QStringLiteral("CodeEmp")))};
    if (ByBudget) sql << QStringLiteral("AND BudCode=") + SqlIntLiteral(FieldIntOf(rec, QStringLiteral("BudCode")));
    sql << QStringLiteral("LIMIT 1");
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, true, sql);
    const bool docs = !q.IsEmpty();
    q.Close();
    if (docs) {
      ShowMessage(QStringLiteral("Есть документы по этой карточке"));
      Action = actView;
    }
  }
}

// Moves the marked cards to the given budget and returns how many were changed. Without marks the
// current row is taken. Changed rows lose their mark, while refused ones keep it so the user can
// see them. The rows shown still hold the old budget until the caller reopens the list.
int TGridRspCard::ApplyBudgetToMarked(int BudCode) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active() || ds->IsEmpty()) return 0;
  TBookmarkList& marks = grid->SelectedRows();
  if (marks.Count() == 0) marks.SetCurrentRowSelected(true);
  // A scratch record that carries the key, the person and the new budget to CardExists; it is
  // never saved.
  TRspCardRec probe(qSelect->DatabaseName());
  int changed = 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The walk moves the current row, so its place is remembered and the controls are frozen. Both
  // are restored on the normal path and on an exception, which is then passed on.
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const TBookmark row = ds->GetBookmark();
      if (!marks.Contains(row)) continue;
      const int key = ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger();
      SetFieldOf(probe, QStringLiteral("KeyRsp"), Variant(key));
      SetFieldOf(probe, QStringLiteral("CodeEmp"), Variant(ds->FieldByName(QStringLiteral("CodeEmp"))->AsInteger()));
      SetFieldOf(probe, QStringLiteral("BudCode"), Variant(BudCode));
      // Each update is made before the next row is checked. If two marked cards belong to one
      // person, the first moves to the budget and the second is then refused, because the first
      // already stands there.
      if (CardExists(probe)) continue;
      RunLines(q, {QStringLiteral("UPDATE RSPCARD SET BudCode=") + SqlIntLiteral(BudCode) + QStringLiteral(" WHERE KeyRsp=") + SqlIntLiteral(key)});
      marks.Remove(row);
      ++changed;
    }
  } catch (...) {
    ds->GotoBookmark(at);
    ds->EnableControls();
    throw;
  }
  ds->GotoBookmark(at);
  ds->EnableControls();
  return changed;
}

// Asks for the new budget in TFormRspCards, applies it to the marked rows and reopens the list.
// The form edits the grid's record only to carry the chosen budget; the cards themselves are
// written by ApplyBudgetToMarked.
void TGridRspCard::ChangeMarkedCards() {
  if (!ByBudget) return;
  TFldsRec* rec = DataRec;
  if (!rec) {
    // The grid may have no record yet. FRec owns the one made here, and the grid only points to it
    // until the destructor clears the pointer.
    FRec.reset(static_cast<TRspCardRec*>(CreateRecord()));
    SetRecord(FRec.get());
    rec = FRec.get();
  }
  auto* card = dynamic_cast<TTableRec*>(rec);
  if (!card || !card->ReadByKey(CurrentKey())) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  TFormRspCards form;
  form.SetModeAndRecord(actChange, rec);
  if (form.ShowModal() != mrOk) return;
  // The key is taken now because reopening loses the current row; LocateKey returns to it at the
  // end.
  const Variant key = CurrentKey();
  if (ApplyBudgetToMarked(FieldIntOf(rec, QStringLiteral("BudCode"))) == 0) return;
  // The marks of the refused rows stay over the reopen.
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  // Rows are remembered by KeyRsp, as bookmarks taken before the reopen may not fit the new result
  // set. Afterwards the keys are matched to rows again and fresh bookmarks are inserted.
  QList<int> stillMarked;
  if (grid && ds) {
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (grid->SelectedRows().Contains(ds->GetBookmark())) stillMarked << ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger();
    ds->GotoBookmark(at);
  }
  Reopen();
  if (grid && ds) {
    grid->SelectedRows().Clear();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (stillMarked.contains(ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger())) grid->SelectedRows().Insert(ds->GetBookmark());
  }
  LocateKey(key);
}

// Opens the turnover statement for the current row. Its fields are read by name, and a missing or
// NULL one becomes an empty text, a zero or a zero date. Setup has to come before EditFilter,
// which checks the period against the opening date.
void TGridRspCard::ShowStatement() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const auto text = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  const auto integer = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  TField* date = ds->FindField(QStringLiteral("DateRest"));
  TField* rest = ds->FindField(QStringLiteral("SumRest"));
  TGridRspSODoc_ statement;
  statement.Setup(nRspSOdoc->text(), text("TabNum"), text("EmpName"), date && !date->IsNull() ? date->AsDateTime() : TDateTime(),
                  integer("CodeEmp"), ByBudget ? integer("BudCode") : 0, rest && !rest->IsNull() ? rest->AsCurrency() : Currency());
  if (!statement.EditFilter()) return;
  statement.ShowModal();
}

// ==== the card window ====

TFormRspCard::TFormRspCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspCard"));
  DesignCaption = QStringLiteral("Карточка подотчета");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 2);
  const auto label = [this](const char* Text) { return new QLabel(QString::fromUtf8(Text), PMain); };

  grid->addWidget(label("Таб.номер"), 0, 0);
  ECodeEmp = NewFldRefLookup(PMain, QStringLiteral("ECodeEmp"), QStringLiteral("CodeEmp"), 90, 250);
  ECodeEmp->SetSysNo(kEmployeeRef);
  grid->addWidget(ECodeEmp, 0, 1);
  grid->addWidget(ECodeEmp->DisplayControl(), 0, 2, 1, 3);

  PBudget = new QWidget(PMain);
  PBudget->setObjectName(QStringLiteral("PBudget"));
  auto* bl = new QHBoxLayout(PBudget);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(new QLabel(QStringLiteral("Бюджет"), PBudget));
  EBudCode = NewFldRefLookup(PBudget, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90, 250);
  EBudCode->SetSysNo(kBudgetRef);
  bl->addWidget(EBudCode);
  bl->addWidget(EBudCode->DisplayControl(), 1);
  grid->addWidget(PBudget, 1, 0, 1, 5);

  grid->addWidget(label("ЦОУ"), 2, 0);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->setFixedWidth(200);
  grid->addWidget(EReg, 2, 1, 1, 2);

  grid->addWidget(label("Нач.остаток"), 3, 0);
  ESumRest = new TFldEdit(PMain);
  ESumRest->setObjectName(QStringLiteral("ESumRest"));
  ESumRest->SetFieldName(QStringLiteral("SumRest"));
  ESumRest->setFixedWidth(120);
  grid->addWidget(ESumRest, 3, 1);
  auto* dateRow = new QWidget(PMain);
  auto* dl = new QHBoxLayout(dateRow);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("от"), dateRow));
  EDateRest = new TDateEdit(dateRow);
  EDateRest->setObjectName(QStringLiteral("EDateRest"));
  EDateRest->SetFieldName(QStringLiteral("DateRest"));
  EDateRest->setFixedWidth(110);
  dl->addWidget(EDateRest);
  dl->addWidget(new QLabel(QStringLiteral("Тек.остаток"), dateRow));
  ECurRest = new QLabel(dateRow);
  ECurRest->setObjectName(QStringLiteral("ECurRest"));
  ECurRest->setFrameShape(QFrame::Panel);
  ECurRest->setFrameShadow(QFrame::Sunken);
  ECurRest->setMinimumWidth(120);
  ECurRest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dl->addWidget(ECurRest);
  dl->addStretch(1);
  grid->addWidget(dateRow, 3, 2, 1, 3);
  grid->setColumnStretch(4, 1);
  AddControl(PMain, 0);

  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The order of these calls gives the page numbers 0, 1 and 2 that the GetPage methods below
  // switch on. Page 2 is hidden at once.
  PageControl1->AddPage(QStringLiteral("Авансовые отчеты"), QStringLiteral("PGDoc"));
  PageControl1->AddPage(QStringLiteral("Остатки по КБК"), QStringLiteral("PGOstCbc"));
  PageControl1->AddPage(QStringLiteral("Разд.ведомости"), QStringLiteral("PGVed"));
  PageControl1->setTabVisible(2, false);
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  AutoOpenPages << 0;

  // The shown balance depends on the opening sum and date, so changing either recalculates it. A
  // new date also marks the first page for refresh; that page may not have been created yet, hence
  // the test.
  ESumRest->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowCurrentBalance(); };
  EDateRest->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    ShowCurrentBalance();
    if (TAmbForm* page = GetPageForm(0)) SetFormNeedsRefresh(page, true);
  };
  resize(760, 560);
}

// The editors go while the form's own members still exist, as their callbacks refer to this form.
TFormRspCard::~TFormRspCard() {
  delete PMain;
  PMain = nullptr;
}

// Adds the documents' signed sum to the opening sum taken from the record being edited, so unsaved
// input shows at once. For example, an opening sum of 300 with a later return of 450 gives
// -150.00. A missing record or a card without a person needs no document query, and NULL sums
// count as zero.
void TFormRspCard::ShowCurrentBalance() {
  const TFldRec* date = Record ? Record->FindField(QStringLiteral("DateRest")) : nullptr;
  const TFldRec* rest = Record ? Record->FindField(QStringLiteral("SumRest")) : nullptr;
  const bool byBudget = CardsByBudget();
  const int emp = FieldIntOf(Record, QStringLiteral("CodeEmp"));
  CurrentBalance = (rest && !rest->IsNull() ? rest->GetAsCurrency() : Currency()) +
                   (emp ? CardDocumentsSum(emp, date && !date->IsNull() ? date->GetAsDateTime() : TDateTime(), byBudget,
                                           FieldIntOf(Record, QStringLiteral("BudCode")))
                        : Currency());
  ECurRest->setText(MoneyText(CurrentBalance));
}

// The centre list is filled each time a record is set, because it is given that record's current
// centre.
void TFormRspCard::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  PBudget->setVisible(CardsByBudget());
  FillCouDropDown(EReg, FieldIntOf(Rec, QStringLiteral("Reg")), 1, false, false, true);
}

// The balance is not a bound field, so it has to be calculated separately once the controls are
// bound.
void TFormRspCard::BindControls() {
  TChildFormAvto::BindControls();
  ShowCurrentBalance();
}

// The duplicate check made in CheckAction is repeated for new cards, since the person or the
// budget may have been changed in the window since then.
bool TFormRspCard::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if ((Mode == actAdd || Mode == actCopy) && Record && CardExists(*Record)) {
    ShowMessage(QStringLiteral("Есть карточка на этого подотчетника!"));
    return false;
  }
  return true;
}

// The numbers follow the order in which the constructor adds the pages. Page 2 and any other index
// are left to the base class.
TFormClass TFormRspCard::GetPageFormClass(int Index) {
  switch (Index) {
    case 0: return RspCardReportsPageClass;
    case 1: return TFormClass::Of<TGridRspOstByCbc>();
    default: return TChildFormAvto::GetPageFormClass(Index);
  }
}

// The first two pages are linked to the card through the person, not through KeyRsp.
void TFormRspCard::GetPageKeyFields(int Index, QString& Names) {
  if (Index == 0 || Index == 1) Names = QStringLiteral("CodeEmp");
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

// Replaces the base class's action set for pages 0 and 2 but returns its answer unchanged.
// Documents can be edited only while the card itself is being added, changed or copied; otherwise
// they are view only.
bool TFormRspCard::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 0)
    Result = Mode == actAdd || Mode == actChange || Mode == actCopy ? MakeActionSet({actAdd, actChange, actDelete, actView, actCopy})
                                                                     : MakeActionSet({actView});
  else if (Index == 2)
    Result = MakeActionSet({actView});
  return editing;
}

// Adding, changing or deleting a document moves the balance, so it is summed again when the change
// comes from the documents page.
void TFormRspCard::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (Form == GetPageForm(0)) ShowCurrentBalance();
}

// While editing, the centre is open only on the head centre's workstation. In other modes the
// state set by the base class stands.
void TFormRspCard::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (IsEditMode(Mode)) SetControlEnabled(EReg, OwnCouNo() == HeadCouNo());
}

// ==== the mass change ====

TFormRspCards::TFormRspCards(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspCards"));
  DesignCaption = QStringLiteral("Карточка");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  CBudCode = new QCheckBox(QStringLiteral("Бюджет"), PMain);
  CBudCode->setObjectName(QStringLiteral("CBudCode"));
  grid->addWidget(CBudCode, 0, 0);
  EBudCode = NewFldRefLookup(PMain, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90, 200);
  EBudCode->SetSysNo(kBudgetRef);
  grid->addWidget(EBudCode, 0, 1);
  grid->addWidget(EBudCode->DisplayControl(), 0, 2);
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  // The budget must be filled in only while its box is ticked.
  connect(CBudCode, &QCheckBox::toggled, this, [this](bool On) { EBudCode->Required = On; });
  resize(460, 110);
}

TFormRspCards::~TFormRspCards() {
  delete PMain;
  PMain = nullptr;
}

// Set after the base call, so the budget is demanded only when checking is active and the box is
// ticked.
void TFormRspCards::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EBudCode->Required = Active && CBudCode->isChecked();
}

bool TFormRspCards::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!CBudCode->isChecked()) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return true;
}

// Reports success without writing anything. The chosen budget stays in the record, and
// ChangeMarkedCards applies it to every marked card.
bool TFormRspCards::SaveRecord(int, TFldsRec*) { return true; }

// ==== the statement ====

TGridRspSODoc_::TGridRspSODoc_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRspSODoc_"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  AskFilter = false;
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  resize(760, 480);
}

TGridRspSODoc_::~TGridRspSODoc_() = default;

// Only stores the card's data and sets the caption; the figures are calculated in PrepareQuery. A
// zero ABudCode means no limit by budget, and a zero ADateRest no opening date.
void TGridRspSODoc_::Setup(const QString& ATitle, const QString& ATabNum, const QString& AEmpName, TDateTime ADateRest, int ACodeEmp,
                           int ABudCode, Currency ASumRest) {
  Title = ATitle;
  TabNum = ATabNum;
  EmpName = AEmpName;
  DateRest = ADateRest;
  CodeEmp = ACodeEmp;
  BudCode = ABudCode;
  SumRest = ASumRest;
  UpdateCaption();
}

void TGridRspSODoc_::UpdateCaption() {
  const TRspReportPeriod& p = ReportPeriod();
  setWindowTitle(Title + QLatin1Char(' ') + PeriodText(false, p.Start, p.End) + QLatin1Char('\n') + QStringLiteral(" таб.№ ") + TabNum +
                 QStringLiteral(" подотчетник: ") + EmpName);
}

// Asks for a period until it is valid or the user cancels. With an opening date of 10 March, a
// start of 1 March is refused and the dialog returns with 10 March filled in. A start equal to the
// opening date is accepted, and without an opening date any start is.
bool TGridRspSODoc_::EditFilter() {
  TRspReportPeriod& p = ReportPeriod();
  TDateTime start = p.Start, end = p.End;
  for (;;) {
    if (!AskPeriod(start, end)) return false;
    if (DateRest.IsZero() || !(start.Value() < DateRest.Value())) break;
    ShowMessage(QStringLiteral("Начало периода меньше даты начального сальдо!"));
    start = DateRest;
  }
  // The shared report period is changed only here, after acceptance, so a cancelled dialog leaves
  // it as it was.
  p.Start = start;
  p.End = end;
  UpdateCaption();
  return true;
}

// Builds the statement in a temporary table, where No sets each row's place: 0 for the opening
// balance, 1 for documents, 2 for the total and 3 for the closing balance. The upper limit is
// "before the day after the end", so documents entered at any hour of the last day are included.
void TGridRspSODoc_::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const TRspReportPeriod& p = ReportPeriod();
  const QString person = QStringLiteral("AND CodeEmp=") + SqlIntLiteral(CodeEmp);
  const QString budget = BudCode != 0 ? QStringLiteral("AND BudCode=") + SqlIntLiteral(BudCode) : QString();
  RunDroppingTable(&q, kTmpSODoc, [&] {
    RunLines(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_RspSODoc")});
    RunLines(q, {QStringLiteral("CREATE TEMP TABLE tmp_RspSODoc (No SMALLINT NULL, FlgDir SMALLINT NULL, DateReg TIMESTAMP(0) NULL,"
                                " NumDoc INT NULL, SumIn NUMERIC(19,4) NULL, SumOut NUMERIC(19,4) NULL, Comm VARCHAR(140) NULL)")});
    // A document without a direction is an issue here as in the balances.
    RunLines(q, {QStringLiteral("INSERT INTO tmp_RspSODoc (No,FlgDir,DateReg,NumDoc,Comm,SumIn,SumOut)"),
                 QStringLiteral("SELECT 1,FlgDir,DateReg,NumDoc,Comm,"),
                 QStringLiteral("CASE COALESCE(FlgDir,0) WHEN 0 THEN SumDoc ELSE NULL END,"),
                 QStringLiteral("CASE COALESCE(FlgDir,0) WHEN 0 THEN NULL ELSE SumDoc END"), QStringLiteral("FROM RSPDOC"),
                 QStringLiteral("WHERE DateReg>=") + SqlDateLiteral(p.Start), QStringLiteral("AND DateReg<") + SqlDayAfterLiteral(p.End),
                 person, budget});
    // The turnovers are read before the total row is added, and No=1 keeps the sums to document
    // rows in any case. With no documents both sums are NULL and become zero.
    RunQueryLines(&q, true, {QStringLiteral("SELECT SUM(SumIn), SUM(SumOut) FROM tmp_RspSODoc WHERE No=1")});
    const Currency totalIn = q.Fields(0)->IsNull() ? Currency() : q.Fields(0)->AsCurrency();
    const Currency totalOut = q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency();
    q.Close();
    RunLines(q, {QStringLiteral("INSERT INTO tmp_RspSODoc (No,Comm,SumIn,SumOut) VALUES (2,'ИТОГО:',") + SqlCurrExactLiteral(totalIn) +
                 QLatin1Char(',') + SqlCurrExactLiteral(totalOut) + QLatin1Char(')')});
    // Sums the documents from the card's opening date up to, but not including, the start of the
    // period. Earlier ones are left out because the opening sum already stands for them.
    QStringList before{QStringLiteral("SELECT SUM(") + SignedSum(QString()) + QStringLiteral(")"), QStringLiteral("FROM RSPDOC"),
                       QStringLiteral("WHERE DateReg<") + SqlDateLiteral(p.Start), person, budget};
    if (!DateRest.IsZero()) before << QStringLiteral("AND DateReg>=") + SqlDateLiteral(DateRest);
    // For example, an opening sum of 1000 and earlier issues of 200 give 1200 at the start. With
    // 500 issued and 300 returned in the period, the closing balance is 1400.
    OpeningBalance = SumRest + ScalarMoney(q, before);
    ClosingBalance = OpeningBalance + totalIn - totalOut;
    // Puts a balance on one side as a positive amount: 1400 goes to SumIn with 0 in SumOut, while
    // -150 goes to SumOut as 150 with 0 in SumIn. A zero balance counts as SumIn.
    const auto line = [&](int No, const char* Comm, Currency Balance) {
      const bool debit = !(Balance < Currency());
      const Currency abs = debit ? Balance : Currency() - Balance;
      RunLines(q, {QStringLiteral("INSERT INTO tmp_RspSODoc (No,Comm,SumIn,SumOut) VALUES (") + SqlIntLiteral(No) + QLatin1Char(',') +
                   SqlStrLiteral(QString::fromUtf8(Comm)) + QLatin1Char(',') + SqlCurrExactLiteral(debit ? abs : Currency()) + QLatin1Char(',') +
                   SqlCurrExactLiteral(debit ? Currency() : abs) + QLatin1Char(')')});
    };
    line(0, "Нач.сальдо:", OpeningBalance);
    line(3, "Кон.сальдо:", ClosingBalance);
    PrepareAndOpenQuery();
  });
}

// Sorting by No first keeps the balance and total rows around the documents, which are ordered
// among themselves by date and number.
void TGridRspSODoc_::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT DateReg,NumDoc,Comm,SumIn,SumOut"), QStringLiteral("FROM tmp_RspSODoc"),
                         QStringLiteral("ORDER BY No,DateReg,NumDoc")});
}

void TGridRspSODoc_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;DateReg;10") << QStringLiteral("№ док-та;NumDoc;10") << QStringLiteral("Комментарий;Comm;30")
       << QStringLiteral("Приход;SumIn;12") << QStringLiteral("Расход;SumOut;12");
}

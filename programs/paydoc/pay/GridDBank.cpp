/*
 * Shows the documents of one bank statement as an editable list and adds to it, one debit or
 * credit at a time or a batch made from chosen payment orders. For an opening, the rows of the
 * current master key are copied from BANKDORDER into a temp table, completed there by updates, and
 * the list's query reads that table. Adding a credit travels as its own action code until
 * CheckAction notes the direction and turns it into a plain add. The batch command lets the user
 * choose orders, has TFormAddBankSel fill an in-memory template, and hands both to
 * AddStatementDocsForOrders. CheckBankSelSide decides whether one side of that template is
 * complete.
 */
#include "GridDBank.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "BankStatements.h"
#include "BilBnkSection.h"
#include "BillKinds.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormDBank.h"
#include "GridPlp.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// The fill and the list's query share this name, while Reopen passes its own literal "#BankLst",
// so a rename has to cover both.
const QString kTable = QStringLiteral("tmp_BankLst");

// A null record, an absent field and a NULL value all give 0, so the caller cannot tell them from
// a stored zero.
int IntField(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Trimmed, so a value made of blanks counts as empty in the checks that use it.
QString TextField(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// A missing field is skipped without a sign, so a misspelt name leaves the record unchanged.
void SetField(TFldsRec* Rec, const char* Name, const Variant& V) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetValue(V);
}

// CLR is an optional column of BANKDORDER; the menu item, the list's column and the fill all ask
// here and so agree with each other.
bool HasClr() { return ColumnExists(CurrentDatabaseName(), QStringLiteral("BANKDORDER"), QStringLiteral("CLR")); }

// Null when there is no arm, no section "Bil", or a section of another class; nAddDebSelClick then
// falls back to 0 and empty strings.
TBilBnkSection* BilBnk() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TBilBnkSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
}

// The default chooser: the payment-orders list as a modal selector over orders not yet
// executed; the marked rows, else the chosen one.
QList<int> ChooseOrdersFromList() {
  TGridPlp list;
  PreparePlpChooser(list);
  if (list.FltFlgExec) {
    list.FltFlgExec->SetIsOn(true);
    list.FltFlgExec->Value = false;
    list.FltFlgExec->IsNull = false;
  }
  // The marks are read after the selector has returned, so its query has to stay open until then.
  list.KeepQueryOpen = true;
  Variant key;
  // A cancelled choice answers an empty list, which nAddDebSelClick takes as nothing to do.
  if (!list.ExecuteSelect(key)) return {};
  QList<int> keys = list.MarkedKeys(1);
  if (keys.isEmpty() && !key.IsNull()) keys << key.ToInt();
  return keys;
}

}  // namespace

// Finds the column by field name, not by index, because the optional CLR column shifts the ones
// after it by one.
void LeftAlignRegCode(IAmbDBGrid* Grid) {
  if (!Grid) return;
  for (int i = 0; i < Grid->GetColumnCount(); ++i)
    if (const TField* f = Grid->GetColumnField(i); f && f->FieldName().compare(QLatin1String("RegCode"), Qt::CaseInsensitive) == 0)
      Grid->SetColumnAlignment(i, taLeftJustify);
}


// ==== TGridDBank ====
void TGridDBank::AfterOpen() {
  TGridTools::AfterOpen();
  LeftAlignRegCode(GetGridIntf());
}


TGridDBank::TGridDBank(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDBank"));
  setWindowTitle(QStringLiteral("Выписки"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKDORDER");
  KeyFields = QStringLiteral("code");
  DefaultOrder = QStringLiteral("Lst.Code");
  EditFormClass = TFormClass::Of<TFormDBank>();
  if (BtnAdd) {
    BtnAdd->setText(QStringLiteral("Дебет"));
    BtnAdd->setToolTip(QStringLiteral("Добавить дебет(Ins)"));
  }
  btnAddCre = AddButton("btnAddCre", QStringLiteral("Кредит"), QStringLiteral("Добавить кредит(Shift+Ins)"), 1000 + actAddCre);
  if (BtnAdd) btnAddCre->setIcon(BtnAdd->icon());
  // The button is taken out before the positions are read, so the action found after BtnAdd cannot
  // be the button itself. When BtnAdd is last or not found, the null position makes Qt append it.
  if (ButtonBar && BtnAdd) {
    ButtonBar->removeAction(btnAddCre);
    const QList<QAction*> items = ButtonBar->actions();
    const int at = items.indexOf(BtnAdd);
    ButtonBar->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, btnAddCre);
  }
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nAddDebSel = AddMenuItem(nUtils, "nAddDebSel", QStringLiteral("Добавить дебет по отмеченным"), 0);
  nAddCreSel = AddMenuItem(nUtils, "nAddCreSel", QStringLiteral("Добавить кредит по отмеченным"), 0);
  connect(nAddDebSel, &QAction::triggered, this, [this] { RunCommand([this] { nAddDebSelClick(true); }); });
  connect(nAddCreSel, &QAction::triggered, this, [this] { RunCommand([this] { nAddDebSelClick(false); }); });
  if (HasClr()) {
    nCLR = AddMenuItem(nUtils, "nCLR", QStringLiteral("Сменить признак \"Обработка в CLR\" по отмеченным"), 0);
    connect(nCLR, &QAction::triggered, this, [this] { RunCommand([this] { nCLRClick(); }); });
  }
  // Both steps are replaceable functions, so the batch command can run without showing a window.
  // EditTemplate changes the record it is given in place and answers false when the dialog is not
  // accepted.
  ChooseOrders = ChooseOrdersFromList;
  EditTemplate = [](TTableRec& Template) {
    TFormAddBankSel form;
    form.SetModeAndRecord(actAdd, &Template);
    return form.ShowModal() == mrOk;
  };
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  // This reaches the class's own SetRights, which adds the credit action wherever plain adding is
  // allowed.
  SetRights(RecordActionSet());
  CollectActions();
}

TFldsRec* TGridDBank::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBnkDRec(CurrentDatabaseName());
}

// A null master key becomes 0, and both the fill and the new documents then use hcode 0.
int TGridDBank::MasterCode() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// Rebuilds the table from nothing for the current master. PrvCount is the number of BUHPROV
// entries with Table_Id 'border' for the document, and DrawCell colours rows where it is 0.
// RegCode comes first from the payment order and then from the cheque, so for a document linked to
// both the cheque's value stays; with neither it remains NULL.
bool TGridDBank::FillTable() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Without the column a literal NULL takes its place, so the INSERT list and the SELECT list keep
  // the same length.
  const QString clr = HasClr() ? QStringLiteral("Lst.CLR") : QStringLiteral("NULL");
  // The table may be left from an earlier opening in the same session, and CREATE would then fail
  // without the drop.
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kTable + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kTable +
                      QStringLiteral(" (Code INT, NumDoc VARCHAR(10), KorrType INT, KorrCode INT, KorrAcc VARCHAR(20), CLR SMALLINT,"
                                     " SumDeb NUMERIC(19,4), SumCre NUMERIC(19,4), Comm VARCHAR(250), PlpCode INT, RegCode INT,"
                                     " FlgErr SMALLINT, BankChekCode INT, PrvCount INT);"),
                  QStringLiteral("INSERT INTO ") + kTable +
                      QStringLiteral("(code,numdoc,KorrType,KorrCode,korracc,sumdeb,sumcre,comm,PlpCode,CLR,FlgErr,BankChekCode)"),
                  QStringLiteral("SELECT Lst.code,Lst.numdoc,Lst.KorrType,Lst.KorrCode,Lst.korracc,Lst.sumdeb,Lst.sumcre,Lst.comm,Lst.PlpCode,") +
                      clr + QStringLiteral(",Lst.FlgErr,Lst.BankChekCode FROM BANKDORDER Lst WHERE Lst.hcode=") + SqlIntLiteral(MasterCode()) +
                      QLatin1Char(';'),
                  QStringLiteral("UPDATE ") + kTable +
                      QStringLiteral(" Dst SET PrvCount=(SELECT COUNT(*) FROM BUHPROV Prv WHERE Prv.Doc_ID=Dst.Code AND Prv.Table_Id='border');"),
                  QStringLiteral("UPDATE ") + kTable + QStringLiteral(" Dst SET RegCode=Plp.RegCode FROM plp Plp WHERE Plp.KeyPlp=Dst.PlpCode;"),
                  QStringLiteral("UPDATE ") + kTable +
                      QStringLiteral(" Dst SET RegCode=Bnk.Reg FROM BankChek Bnk WHERE Bnk.Id=Dst.BankChekCode;")});
  RunQuery(&q, false);
  return true;
}

// The table has to be filled before the list's query can select from it.
void TGridDBank::PrepareQuery() {
  FillTable();
  TGridTools::PrepareQuery();
}

void TGridDBank::Reopen() {
  // The table lives for one opening: the query has its rows once it is open.
  RunDroppingTable(qSelect->DatabaseName(), QStringLiteral("#BankLst"), [this] { TGridTools::Reopen(); });
}

void TGridDBank::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Replaces whatever text the base class built. The alias Lst has to stay, because the default
  // order "Lst.Code" and the column definitions refer to it. The correspondent comes by a left
  // join, so a document without one is still listed.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  Lst.code,Lst.numdoc,Lst.sumdeb,Lst.sumcre,Lst.comm,Lst.PrvCount,"),
                         QStringLiteral("  Lst.RegCode, Lst.FlgErr,"),
                         QStringLiteral("  Lst.korracc,Lst.CLR,Cor.Name CorName,Cor.Shifr CorShifr"), QStringLiteral("FROM ") + kTable + QStringLiteral(" Lst"),
                         SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Lst.KorrType"), QStringLiteral("Lst.KorrCode")), order});
}

void TGridDBank::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№ док-та;Lst.numdoc;10") << QStringLiteral("Кор.счет;Lst.korracc;30") << QStringLiteral("Кор.шифр;CorShifr;10")
       << QStringLiteral("Корреспондент;CorName;30") << QStringLiteral("Дебет;Lst.SumDeb;10") << QStringLiteral("Кредит;Lst.SumCre;10");
  if (HasClr()) List << QStringLiteral("Для CLR;Lst.CLR;15");
  List << QStringLiteral("Основание;Lst.comm;40") << QStringLiteral("Необходимо удаление;Lst.FlgErr;15")
       << QStringLiteral("Добавил ЦОУ;Lst.RegCode;12");
}

void TGridDBank::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // Changes how the centre is displayed; SetupEditForm still reads the field as an integer.
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode"))) {
    ShowCouNumberText(f);
  }
}

// The credit action has no right of its own: it is added whenever actAdd is present, and a set
// without actAdd passes through unchanged.
void TGridDBank::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(actAddCre);
  TGridTools::SetRights(s);
}

// The same pairing as in SetRights, applied to the enabled actions, so the two add buttons follow
// one another.
void TGridDBank::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(actAddCre);
  TGridTools::SetActions(s);
}

void TGridDBank::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actAddCre);
}

// Runs the credit add with its own code, not actAdd, because CheckAction takes the direction from
// it. An unavailable button stops the command unless ForcedCommand is set.
bool TGridDBank::ExecuteAction(int Action) {
  if (Action != actAddCre) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(btnAddCre) && !ForcedCommand) return false;
  return ExecuteRecordAction(actAddCre);
}

// The key counts as handled even when the button is hidden or disabled, so Shift+Ins does not fall
// through to the base class's handling of Insert.
bool TGridDBank::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Insert && Shift == Qt::ShiftModifier) {
    if (btnAddCre->isVisible() && btnAddCre->isEnabled()) btnAddCre->trigger();
    return true;
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

// Prepares the record for the action. The direction must be read before the code is replaced: for
// a credit, actAddCre gives FDirection 2, Action becomes actAdd, and the new record gets IsDeb 2;
// a plain add gives IsDeb 1.
void TGridDBank::CheckAction(int& Action, const Variant& Key) {
  FDirection = Action == actAddCre ? 2 : 1;
  if (Action == actAddCre) Action = actAdd;
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  // The base class may have refused the action, and then no defaults are set.
  if (!rec || Action == actNone) return;
  TFldsRec* hdr = MasterRecord;
  if (Action == actAdd) {
    SetField(rec, "IsDeb", Variant(FDirection));
    // Date and user come from the statement header; without a header record they keep what the
    // base class left there.
    if (hdr) {
      if (TFldRec* d = rec->FindField(QStringLiteral("DateReg"))) d->SetAsDateTime(hdr->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime());
      SetField(rec, "Shuser", Variant(TextField(hdr, "shuser")));
    }
    TSettlementAccount acc;
    if (ReadCurrentSettlementAccount(acc)) SetField(rec, "BudCode", Variant(acc.BudCode));
    SetField(rec, "BaseCode", Variant(StatementOwnerCode()));
    SetField(rec, "hcode", Variant(MasterCode()));
    SetField(rec, "korrtype", Variant(1));
    SetField(rec, "PlpCode", Variant(0));
    SetField(rec, "BankChekCode", Variant(0));
    SetField(rec, "KeyPay", Variant(0));
  } else if (Action == actCopy) {
    // A copy is a document of its own, so it must not keep the source's payment order, import
    // code, operation codes or error flag. ImpCode becomes NULL and the others become 0.
    SetField(rec, "plpcode", Variant(0));
    if (TFldRec* f = rec->FindField(QStringLiteral("ImpCode"))) f->Clear();
    for (const char* name : {"OperCode", "LastOper", "FlgErr"}) SetField(rec, name, Variant(0));
  }
  // Comes last because it judges the record with its values already set, and its answer replaces
  // the action.
  if (auto* doc = dynamic_cast<TTableRec*>(rec)) Action = CheckStatementDocAction(Action, *doc);
}

// Tells the edit form which centre the document belongs to.
bool TGridDBank::SetupEditForm(int Action, TAmbForm* Form) {
  const bool ok = TGridTools::SetupEditForm(Action, Form);
  if (auto* form = qobject_cast<TFormDBank*>(Form)) {
    int centre = OwnCouNo();
    // A new or copied document belongs to the own centre; the current row's RegCode describes
    // another document, for a copy its source. For other actions the row's value is used, or 0
    // when the list is closed or empty.
    if (Action != actAdd && Action != actCopy && Action != actAddCre) {
      TDataSet* ds = GetDataSet();
      centre = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("RegCode"))->AsInteger() : 0;
    }
    form->CentreNo = centre;
  }
  return ok;
}

// Marks take precedence over the current row, so with three rows marked and the cursor on a
// fourth, the three are returned. A closed or empty list gives no keys.
QList<int> TGridDBank::MarkedOrCurrentKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  if (grid && grid->SelectedRows().Count() > 0) {
    keys = MarkedRowKeys(grid, ds, QStringLiteral("code"));
  } else {
    keys << ds->FieldByName(QStringLiteral("code"))->AsInteger();
  }
  return keys;
}

// Makes statement documents from chosen payment orders: choose, save the header, fill the
// template, run, report, reload. Leaving at any of the first steps adds no documents.
void TGridDBank::nAddDebSelClick(bool Debit) {
  if (!ChooseOrders) return;
  const QList<int> orders = OrdersWithoutRemovalFlag(ChooseOrders());
  if (orders.isEmpty()) return;
  // The documents refer to the header by its key, so the header must be valid and saved before
  // MasterCode is put into the run.
  if (!ValidateMaster() || !SaveMaster()) return;
  TFldsRec* hdr = MasterRecord;
  TSettlementAccount acc;
  const bool accRead = ReadCurrentSettlementAccount(acc);

  TTableRec tpl;
  DeclareBankSelTemplate(tpl);
  TBilBnkSection* bil = BilBnk();
  // The template starts from the section's default payment kind and the current accounting
  // settings, so the user only corrects what differs.
  SetField(&tpl, "CodeType", Variant(bil ? bil->DefCodeTPay : 0));
  SetField(&tpl, "HTable_Id", Variant(QStringLiteral("border")));
  SetField(&tpl, "Table_Id", Variant(QStringLiteral("border")));
  if (accRead) SetField(&tpl, "BudCode", Variant(acc.BudCode));
  SetField(&tpl, "DebCBC", Variant(BuhState().CurCBC));
  SetField(&tpl, "CreCBC", Variant(BuhState().CurCBC));
  SetField(&tpl, "ZhoCode", Variant(BuhState().CurZhoCode));
  // The current base account goes to the side being added: to Deb for debits, to Cre for credits.
  // The other side is left for the user.
  SetField(&tpl, Debit ? "Deb" : "Cre", Variant(BuhState().CurBaseAcc));
  // The values filled in above should not count as the user's changes.
  tpl.SetModified(false);

  // Debit is 0 and credit is 1, and an account with Ssuda set swaps them: a debit there gives 1 -
  // 0 = 1.
  int dir = Debit ? 0 : 1;
  if (accRead && acc.Ssuda) dir = 1 - dir;
  // The dialog edits tpl itself. Cancelling leaves here without adding documents, although the
  // header has already been saved.
  if (!EditTemplate || !EditTemplate(tpl)) return;

  TOrderDocsRun run;
  run.HCode = MasterCode();
  run.DateReg = hdr ? hdr->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime();
  run.Shuser = TextField(hdr, "shuser");
  run.BudCode = accRead ? acc.BudCode : 0;
  run.BaseCode = StatementOwnerCode();
  run.OwnCou = OwnCouNo();
  run.Debit = Debit;
  run.PayDir = dir;
  run.PayBudget = true;
  run.PlacePayIn = bil ? bil->PlacePayIn : QString();
  run.QPlacePayIn = bil ? bil->QPlacePayIn : QString();
  // The run holds a pointer to the local record, so it must not be used after this method returns.
  run.Template = &tpl;
  const TOrderDocsResult res = AddStatementDocsForOrders(orders, run);
  // Made and FailedOrder are reported separately: when some orders were added and one failed, the
  // user sees both messages.
  if (res.FailedOrder != 0) {
    QString num;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT NumDoc FROM plp WHERE KeyPlp=") + SqlIntLiteral(res.FailedOrder)});
    // The number only serves the message, so a failed lookup leaves it empty and the refusal is
    // still shown.
    if (TryRunQuery(&q, true) && !q.IsEmpty()) num = q.Fields(0)->AsString().trimmed();
    ShowMessage(QStringLiteral("Платежное поручение № ") + num + QStringLiteral(" не добавлено в выписку") +
                (res.Error.isEmpty() ? QString() : QStringLiteral(":\r") + res.Error));
  }
  if (!res.Made.isEmpty()) ShowMessage(QStringLiteral("Выписки добавлены"));
  // The list is also reloaded after a failure, since documents may have been added before it.
  if (!res.Made.isEmpty() || res.FailedOrder != 0) {
    LocatePending = true;
    Reopen();
    DoDataChanged();
  }
}

// Switches the CLR flag of the marked documents, or of the current one, after leaving out those
// that may not be changed.
void TGridDBank::nCLRClick() {
  if (!HasRecords()) return;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  QList<int> rows = MarkedOrCurrentKeys();
  QList<int> keys;
  TBuhSection* buh = BuhSection();
  // Last first, as the marks were taken; documents of a closed period with entries there stay.
  for (int i = rows.size() - 1; i >= 0; --i) {
    TBnkDRec doc(CurrentDatabaseName());
    // A document that can no longer be read by its key is passed over.
    if (!doc.ReadByKey(Variant(rows[i]))) continue;
    const TFldRec* date = doc.FindField(QStringLiteral("DateReg"));
    const TDateTime reg = date && !date->IsNull() ? date->GetAsDateTime() : TDateTime();
    // Both conditions are needed to leave a document out: its date is closed, and it has entries
    // before the opening balance date. The entries are counted only once the date has proved
    // closed. Without an accounting section no document is left out.
    if (buh && !buh->CheckDateOpen(IntField(&doc, "BudCode"), QString(), reg) &&
        CountDocEntriesBefore(doc.Query(), QString(), 0, QStringLiteral("border"), rows[i], OpeningBalanceDate()) > 0)
      continue;
    // Prepending undoes the backward walk: rows 5, 7, 9 are visited as 9, 7, 5 and end up as 5, 7,
    // 9.
    keys.prepend(rows[i]);
  }
  (void)ds;
  (void)grid;
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего менять"));
    return;
  }
  // The number shown counts what is left after the exclusions, so it can be smaller than the
  // number of marked rows.
  if (!AskYesNo(QStringLiteral("Выделено записей: ") + QString::number(keys.size()) +
                    QStringLiteral(" Сменить признак \"Обработка в CLR\"?"),
                QStringLiteral("Запрос"), true))
    return;
  ToggleStatementClrFlags(keys);
  ShowMessage(QStringLiteral("Признаки изменены"));
  LocatePending = true;
  Reopen();
  DoDataChanged();
}

// Paints the CLR and FlgErr columns as images and gives rows without entries a cyan background;
// other cells go to the default drawing.
void TGridDBank::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  // Grid rows and dataset rows are numbered differently; a negative result means there is no
  // record to read.
  const int row = G->GridModel()->DataSetRow(Row);
  const QString field = column ? column->FieldName() : QString();
  bool flag = false, noEntries = false;
  if (ds && row >= 0) {
    // The painted row need not be the current record, so the fields are read while this scope
    // makes it the active one.
    TActiveRowScope scope(*ds, row);
    if (TField* f = ds->FindField(field); f && (field.compare(QLatin1String("CLR"), Qt::CaseInsensitive) == 0 ||
                                                  field.compare(QLatin1String("FlgErr"), Qt::CaseInsensitive) == 0))
      flag = !f->IsNull() && f->AsInteger() != 0;
    // A missing count is treated like 0, as a document without entries.
    if (TField* f = ds->FindField(QStringLiteral("PrvCount"))) noEntries = f->IsNull() || f->AsInteger() == 0;
  }
  const bool selected = State & (gdSelected | gdFocused);
  if (field.compare(QLatin1String("CLR"), Qt::CaseInsensitive) == 0 || field.compare(QLatin1String("FlgErr"), Qt::CaseInsensitive) == 0) {
    const QColor back = selected ? G->palette().color(QPalette::Highlight) : G->palette().color(QPalette::Base);
    if (DMBmp) DMBmp->DrawImageCell(P, R, true, flag, QBrush(back));
    return;
  }
  // Selection wins over the cyan mark, so the cursor stays visible on rows without entries.
  if (!noEntries || selected) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QString text;
  G->GetCellText({Col, Row}, text);
  // The painter is shared with the cells drawn next, so the changed pen must be restored.
  P->save();
  P->fillRect(R, QColor(0, 255, 255));
  P->setPen(G->palette().color(QPalette::Text));
  G->DrawCellText(P, R, text, false, false, G->GetCellAlignment({Col, Row}), G->TopMargin, G->LeftMargin);
  P->restore();
}

// ==== TFormAddBankSel ====

void DeclareBankSelTemplate(TTableRec& Rec) {
  // The entry's fields the dialog and the run use, with the template and the payment kind.
  Rec.SetRecName(QStringLiteral("BankSel"));
  // The names must match those used with SetField and in the dialog's editors, because SetField
  // ignores a field that is not declared here.
  Rec.DeclareFields({"Deb VARCHAR(30)", "Cre VARCHAR(30)", "DebCBC VARCHAR(25)", "DebCOSGU VARCHAR(3)", "CreCBC VARCHAR(25)",
                     "CreCOSGU VARCHAR(3)", "Comm VARCHAR(255)", "ZhoCode INT", "BudCode INT", "HTable_Id VARCHAR(30)",
                     "Table_Id VARCHAR(30)", "HboCode INT", "CodeType INT"});
  Rec.ClearValues();
}

// Answers the refusal text for one side, or an empty string when it is complete. Field names the
// input at fault: the account by default, the КБК when that is what is missing.
QString CheckBankSelSide(const TFldsRec& Rec, bool Debit, QString& Field) {
  const char* accName = Debit ? "Deb" : "Cre";
  const QString acc = TextField(&Rec, accName);
  const bool tpl = IntField(&Rec, "HboCode") != 0;
  Field = QLatin1String(accName);
  // With a template chosen an account may be left out; without one each side needs its own. An
  // account that is entered goes through the checks below in either case.
  if (acc.isEmpty()) return tpl ? QString() : QStringLiteral("Введите счет");
  // A mask with an asterisk, or the words "дб" and "кр", is not a concrete account that could be
  // looked up in the plan.
  if (acc.contains(QLatin1Char('*')) || acc.compare(QStringLiteral("дб"), Qt::CaseInsensitive) == 0 ||
      acc.compare(QStringLiteral("кр"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Введите счет");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // COALESCE makes a NULL SrcFin read as 0, so an empty result can only mean that the plan has no
  // such account.
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(SrcFin,0) FROM buhplan WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
                  QStringLiteral(" AND Path=") + SqlStrLiteral(acc) + QStringLiteral(" LIMIT 1")});
  RunQuery(&q, true);
  if (q.IsEmpty()) return QStringLiteral("Нет счета ") + acc;
  // Taken before the query is closed, because the same query object is used again for the
  // subaccount check.
  const int srcFin = q.Fields(0)->AsInteger();
  q.Close();
  // Only an account at the lowest level is accepted; one with subaccounts has to be made more
  // precise.
  if (HasSubAccounts(&q, acc)) return QStringLiteral("Введите субсчет для счета ") + acc;
  if (srcFin == 1 && TextField(&Rec, Debit ? "DebCBC" : "CreCBC").isEmpty()) {
    Field = QLatin1String(Debit ? "DebCBC" : "CreCBC");
    return QStringLiteral("Введите КБК");
  }
  return {};
}

TFormAddBankSel::TFormAddBankSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAddBankSel"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Добавление выписок по выделенным");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  // A width of 0 leaves the editor's size to the layout, as for the comment line.
  const auto edit = [&](QWidget* Owner, const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    if (Width > 0) e->setFixedWidth(Width);
    return e;
  };
  // Creates the editor with its name label but does not place them; the caller puts both into a
  // layout.
  const auto lookup = [&](const char* Name, const char* Field, TCustomRef* Ref, QLabel** NameLabel) {
    auto* e = new TAmbFldRefLookup(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(80);
    auto* l = new QLabel(PMain);
    l->setMinimumWidth(220);
    if (Ref) e->SetupForRef(Ref, 80, l, true, 4);
    if (NameLabel) *NameLabel = l;
    return std::make_pair(e, l);
  };
  auto type = lookup("ECodeType", "CodeType", PayKindRef(), nullptr);
  ECodeType = type.first;
  grid->addWidget(new QLabel(QStringLiteral("Тип платежа"), PMain), 0, 0);
  grid->addWidget(ECodeType, 0, 1);
  grid->addWidget(type.second, 0, 2, 1, 3);
  // Builds the same box for either side and stores its controls in that side's members, so
  // RefreshLabels needs both calls made before a record is set.
  const auto side = [&](const QString& Caption, bool Debit, int Row) {
    auto* box = new QGroupBox(Caption, PMain);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("Счет"), box), 0, 0);
    TFldEdit* acc = edit(box, Debit ? "EDeb" : "ECre", Debit ? "Deb" : "Cre", 110);
    g->addWidget(acc, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("КБК"), box), 0, 2);
    TFldEdit* cbc = edit(box, Debit ? "EDebCBC" : "ECreCBC", Debit ? "DebCBC" : "CreCBC", 180);
    g->addWidget(cbc, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("КОСГУ"), box), 0, 4);
    TFldEdit* cosgu = edit(box, Debit ? "EDebCOSGU" : "ECreCOSGU", Debit ? "DebCOSGU" : "CreCOSGU", 50);
    g->addWidget(cosgu, 0, 5);
    auto* all = new QLabel(box);
    all->setObjectName(QLatin1String(Debit ? "EAllDeb" : "EAllCre"));
    g->addWidget(all, 1, 0, 1, 6);
    grid->addWidget(box, Row, 0, 1, 5);
    // A new account can also change the comment and the КОСГУ, while the other two inputs affect
    // just the full account label.
    acc->OnUpdateRecord = [this, Debit](QObject*, TFldsRec*, TFldRec*, const QString&) { AccountChanged(Debit); };
    cbc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RefreshLabels(); };
    cosgu->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RefreshLabels(); };
    (Debit ? EDeb : ECre) = acc;
    (Debit ? EDebCBC : ECreCBC) = cbc;
    (Debit ? EDebCOSGU : ECreCOSGU) = cosgu;
    (Debit ? EAllDeb : EAllCre) = all;
  };
  side(QStringLiteral("Дебет"), true, 1);
  side(QStringLiteral("Кредит"), false, 2);
  grid->addWidget(new QLabel(QStringLiteral("Содержание"), PMain), 3, 0);
  eComm = edit(PMain, "eComm", "comm", 0);
  grid->addWidget(eComm, 3, 1, 1, 4);
  PZho = new QWidget(PMain);
  PZho->setObjectName(QStringLiteral("PZho"));
  auto* zl = new QHBoxLayout(PZho);
  zl->setContentsMargins(0, 0, 0, 0);
  auto zho = lookup("EZho", "ZhoCode", BuhZhoRef(), nullptr);
  EZho = zho.first;
  // lookup creates its widgets under PMain, so this pair is moved to the panel that holds it.
  zho.first->setParent(PZho);
  zho.second->setParent(PZho);
  zl->addWidget(new QLabel(QStringLiteral("Журнал-ордер"), PZho));
  zl->addWidget(EZho);
  zl->addWidget(zho.second, 1);
  grid->addWidget(PZho, 4, 0, 1, 5);
  // The journal is remembered as soon as it is changed, so it becomes the next default even if the
  // dialog is then cancelled.
  EZho->OnUpdateRecord = [](QObject*, TFldsRec* Rec, TFldRec*, const QString&) {
    BuhState().CurZhoCode = IntField(Rec, "ZhoCode");
    SaveBuhSettings();
  };
  auto oper = lookup("EMainOper", "HboCode", BuhHboRef(), nullptr);
  EMainOper = oper.first;
  grid->addWidget(new QLabel(QStringLiteral("Шаблон"), PMain), 5, 0);
  grid->addWidget(EMainOper, 5, 1);
  grid->addWidget(oper.second, 5, 2, 1, 3);
  AddControl(PMain);
  resize(620, 10);
}

// Deletes the panel with its editors while this class's members still exist, since the editors'
// handlers refer to them. Qt removes a deleted child from its parent, so it is not deleted twice.
TFormAddBankSel::~TFormAddBankSel() {
  delete PMain;
  PMain = nullptr;
}

void TFormAddBankSel::GetCaptionText(QString& Text) { Text = DesignCaption; }

// The comment that comes with the record counts as a proposal, so the first change of an account
// may replace it.
void TFormAddBankSel::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  FProposed = TextField(Rec, "comm");
  RefreshLabels();
}

void TFormAddBankSel::RefreshLabels() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  EAllDeb->setText(FullAccountText(TextField(rec, "DebCBC"), TextField(rec, "Deb"), TextField(rec, "DebCOSGU")));
  EAllCre->setText(FullAccountText(TextField(rec, "CreCBC"), TextField(rec, "Cre"), TextField(rec, "CreCOSGU")));
}

// Proposes the comment and the default КОСГУ after an account was entered.
void TFormAddBankSel::AccountChanged(bool Debit) {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const QString comm = TextField(rec, "comm");
  // A comment is replaced only while it is empty or still equals the last proposal. Entering debit
  // 201 gives "201-", then credit 302 gives "201-302"; once the user types other text, later
  // account changes leave it alone.
  if (comm.isEmpty() || comm == FProposed) {
    FProposed = TextField(rec, "Deb") + QLatin1Char('-') + TextField(rec, "Cre");
    SetField(rec, "comm", Variant(FProposed));
    eComm->ShowFieldValue();
  }
  const QString acc = TextField(rec, Debit ? "Deb" : "Cre");
  if (!acc.isEmpty()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    QString deb, cre;
    // Both defaults are returned at once, and the one for the changed side is used. An empty
    // default keeps the КОСГУ already entered.
    DefaultCosguForAccount(&q, CurrentPlanId(), acc, deb, cre);
    const QString cosgu = Debit ? deb : cre;
    if (!cosgu.isEmpty()) {
      SetField(rec, Debit ? "DebCOSGU" : "CreCOSGU", Variant(cosgu));
      (Debit ? EDebCOSGU : ECreCOSGU)->ShowFieldValue();
    }
  }
  RefreshLabels();
}

// Stops at the first problem, shows it and puts the focus on the input concerned: first the
// payment kind, then the template or accounts, then the debit and the credit side.
bool TFormAddBankSel::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  if (!rec) return true;
  if (IntField(rec, "CodeType") == 0) {
    ShowMessage(QStringLiteral("Введите значение поля \"Тип платежа\""));
    ECodeType->setFocus();
    return false;
  }
  const bool tpl = IntField(rec, "HboCode") != 0;
  const QString deb = TextField(rec, "Deb"), cre = TextField(rec, "Cre");
  // With neither a template nor an account there is nothing to build entries from, so the template
  // is asked for first.
  if (!tpl && deb.isEmpty() && cre.isEmpty()) {
    ShowMessage(QStringLiteral("Введите значение поля \"Шаблон\""));
    EMainOper->setFocus();
    return false;
  }
  for (bool debit : {true, false}) {
    const QString acc = debit ? deb : cre;
    // Asked only without a template and for a side that has an account. With debit filled and
    // credit empty, the credit side passes this test but is refused by CheckBankSelSide, so
    // without a template both accounts are required.
    if (!tpl && !acc.isEmpty() && TextField(rec, debit ? "DebCOSGU" : "CreCOSGU").isEmpty()) {
      ShowMessage(QStringLiteral("Введите значение поля \"КОСГУ\""));
      (debit ? EDebCOSGU : ECreCOSGU)->setFocus();
      return false;
    }
    QString field;
    const QString refusal = CheckBankSelSide(*rec, debit, field);
    if (!refusal.isEmpty()) {
      ShowMessage(refusal);
      // The field reported by the check decides between the КБК input and the account input of the
      // same side.
      if (field.endsWith(QLatin1String("CBC"))) (debit ? EDebCBC : ECreCBC)->setFocus();
      else (debit ? EDeb : ECre)->setFocus();
      return false;
    }
  }
  return true;
}

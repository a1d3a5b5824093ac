/*
 * Lists operation templates and lets the user choose them, together with the date and sum that a
 * caller asks for. TemplateChoice() carries the request in and the answer out: FormShow reads it
 * to set up the boxes, CloseQuery checks the input and writes it back. With SeveralSums the grid
 * is editable in the SumDoc column alone; sums are kept in TmpTable by template code, and posting
 * the dataset is aborted. EShifr and the FltCode filter mirror each other and share one saved
 * setting. The other commands work on the marked templates.
 */
#include "GridHbo.h"

#include "AmbDBGrid.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CorrectRef.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FldRec.h"
#include "FormTemplsChg.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "GridDbo.h"
#include "MTable.h"
#include "AmbSqlIniFile.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <memory>

namespace {

bool HboHasSrcFin() {
  THboRefClass* ref = BuhHboRef();
  return ref && ref->HasSrcFin();
}

// Source n is bit n-1: a value of 5 has bits 0 and 2 set and gives the names of sources 1 and 3,
// joined by a comma. 0 gives an empty string.
QString SrcFinText(int Bits) {
  QStringList names;
  for (int source = 1; source <= 3; ++source)
    if (Bits & (1 << (source - 1))) names << SrcFinName(source);
  return names.join(QLatin1Char(','));
}

}  // namespace

TGridHbo::TGridHbo(QWidget* Parent) : TGridSpr(Parent) {
  setWindowTitle(QStringLiteral("Шаблоны операций"));
  SetStoreColumns(true);
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  NZhoChg = AddMenuItem(nUtil, "NZhoChg", QStringLiteral("Изменение отмеченных..."), 0);
  connect(NZhoChg, &QAction::triggered, this, [this] { RunCommand([this] { NZhoChgClick(); }); });
  PPrv = new QWidget(this);
  PPrv->setObjectName(QStringLiteral("PPrv"));
  auto* p = new QHBoxLayout(PPrv);
  p->setContentsMargins(4, 2, 4, 2);
  EShifr = new QComboBox(PPrv);
  EShifr->setObjectName(QStringLiteral("EShifr"));
  EShifr->setEditable(true);
  EShifr->setMinimumWidth(120);
  p->addWidget(new QLabel(QStringLiteral("Шифр"), PPrv));
  p->addWidget(EShifr);
  // Picking from the list and finishing typed text raise different signals, so both are connected.
  // When both fire for one input, the second call finds the filter already holding the text and
  // returns early.
  connect(EShifr, &QComboBox::activated, this, [this] { EShifrChange(); });
  connect(EShifr->lineEdit(), &QLineEdit::editingFinished, this, [this] { EShifrChange(); });
  LDatePrv = new QLabel(QStringLiteral("Дата пров."), PPrv);
  EDatePrv = new TDateEdit(PPrv);
  EDatePrv->setObjectName(QStringLiteral("EDatePrv"));
  EDatePrv->setFixedWidth(100);
  LSumPrv = new QLabel(QStringLiteral("Сумма"), PPrv);
  ESumPrv = new QLineEdit(PPrv);
  ESumPrv->setObjectName(QStringLiteral("ESumPrv"));
  ESumPrv->setFixedWidth(120);
  p->addWidget(LDatePrv);
  p->addWidget(EDatePrv);
  p->addWidget(LSumPrv);
  p->addWidget(ESumPrv);
  p->addStretch(1);
  // Taking the index of PanelGrid places the panel directly before the grid in the layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), PPrv);
  // The table is opened once per window and is separate from the query, so sums already typed
  // survive a Reopen of the list.
  TmpTable = std::make_unique<TMTable>();
  TmpTable->CreateField(QStringLiteral("HCode"), ftInteger);
  TmpTable->CreateField(QStringLiteral("SumDoc"), ftCurrency);
  TmpTable->Open();
  NProvs = AddButton("NProvs", QStringLiteral("Проводки"), QStringLiteral("Проводки шаблонов операций"), 0);
  connect(NProvs, &QAction::triggered, this, [this] { RunCommand([this] { NProvsClick(); }); });
  if (GlbHboQuickSave) {
    BtnQuickSave = new QAction(QStringLiteral("Сохранить"), this);
    BtnQuickSave->setObjectName(QStringLiteral("BtnQuickSave"));
    BtnQuickSave->setToolTip(QStringLiteral("Выбрать,Закрыть и Сохранить"));
    ButtonBar->insertAction(NProvs, BtnQuickSave);
    connect(BtnQuickSave, &QAction::triggered, this, [this] {
      RunCommand([this] {
        // The flag is up just while ExecuteAction runs, which copies it into
        // TemplateChoice().Quick. It is lowered on an exception too; otherwise a later ordinary
        // choice would count as quick.
        FQuickSelecting = true;
        try {
          ExecuteAction(actSelect);
        } catch (...) {
          FQuickSelecting = false;
          throw;
        }
        FQuickSelecting = false;
      });
    });
  }
  // Enter in the sum's cell editor posts the row.
  if (TAmbDBGrid* grid = DataGrid())
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
      TDataSet* ds = GetDataSet();
      // GridKeyDown may have stored the sum already. PostSumEdit cancels the edit, so the dataset
      // has then left dsEdit and this handler does nothing.
      if (GridEdit && ds && ds->State() == dsEdit) RunCommand([this] { PostSumEdit(); });
    });
}

TGridHbo::~TGridHbo() = default;

bool TGridHbo::SeveralSums() const {
  auto* ref = dynamic_cast<THboRefClass*>(RefOrNull());
  return ref && ref->SeveralSums;
}

// Keeps at most one TmpTable row per template and has the grid's marks follow it. For template 7 a
// sum of 100 appends a row and marks the line, 150 then changes that row, and 0 deletes it and
// removes the mark. A zero for a template without a row changes nothing in TmpTable.
void TGridHbo::PostRowSum(Currency Sum) {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->IsEmpty()) return;
  const int code = ds->FieldByName(QStringLiteral("code"))->AsInteger();
  const bool found = TmpTable->Locate(QStringLiteral("HCode"), Variant(code), 0);
  if (Sum.IsZero()) {
    if (found) TmpTable->Delete();
  } else if (found) {
    TmpTable->Edit();
    TmpTable->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Sum);
    TmpTable->Post();
  } else {
    TmpTable->AppendRecord({Variant(code), Variant(Sum)});
  }
  if (TAmbDBGrid* grid = DataGrid()) {
    const TBookmark mark = ds->GetBookmark();
    if (Sum.IsZero()) grid->SelectedRows().Remove(mark);
    else grid->SelectedRows().Insert(mark);
  }
}

void TGridHbo::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  const QString a = Ref()->GetAliasPrefix();
  List << QStringLiteral("Баз.счет;") + a + QStringLiteral("BaseAcc;10") << QStringLiteral("Раб.место;") + a + QStringLiteral("Place;10");
  if (HboHasSrcFin()) List << QStringLiteral("Источник финансирования;SrcFin;10");
  if (SeveralSums()) List << QStringLiteral("На сумму;SumDoc;12");
}

QString TGridHbo::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("BaseAcc"));
  AddSelectField(list, QStringLiteral("Place"));
  if (HboHasSrcFin()) AddSelectField(list, QStringLiteral("SrcFin"));
  // The constant 0 just gives the grid a numeric field to edit; the text shown comes from TmpTable
  // through the handler set in AfterOpen.
  if (SeveralSums()) list += QStringLiteral(",CAST(0 AS NUMERIC(19,4)) SumDoc");
  return list;
}

void TGridHbo::EnsureFilterFields() {
  // This must be read before the base call, which may add fields itself; the fields below are then
  // added once per filter set.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  const QString a = Ref()->GetAliasPrefix();
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltBaseAcc"), QStringLiteral("Базовый счет"), QString(), a + QStringLiteral("BaseAcc"),
                   false);
  auto* place = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, a + QStringLiteral("Place"), QString(),
                               QStringLiteral("Раб.место"), QStringLiteral("FltPlace"), FltFieldCount(flt, nullptr));
  place->SetValueText(0, CurrentPlace());
  // The current place is filled in but the condition is off, so the list is not narrowed until the
  // user turns it on.
  place->SetIsOn(false);
  if (!HboHasSrcFin()) {
    // The deletion filter goes to the last position, after the fields added here; the same is done
    // at the end when the source filter exists.
    if (FltDel) FltDel->SetIndex(FltFieldCount(flt, nullptr) - 1);
    return;
  }
  const QString field = a + QStringLiteral("SrcFin");
  FltSrcFin = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, field, QString(),
                                                    QStringLiteral("Источник финансирования"), QStringLiteral("FltSrcFin"),
                                                    FltFieldCount(flt, nullptr)));
  FltSrcFin->AsList = false;
  // The item codes 1, 2 and 4 are the bits stored in SrcFin, in the same order that SrcFinText
  // decodes.
  FltSrcFin->SetChoiceText(SrcFinName(1) + QStringLiteral(";1,") + SrcFinName(2) + QStringLiteral(";2,") + SrcFinName(3) +
                           QStringLiteral(";4"));
  // Templates without a source serve every source.
  FltSrcFin->OnSqlValue = [field](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    QString cond = static_cast<TFltBits*>(F)->BuildSql();
    // With no condition built, Value and Replace are left as they came.
    if (cond.isEmpty()) return;
    // Inversion is applied to the ticked sources before the OR is added. A template whose SrcFin
    // is NULL or 0 therefore passes the inverted filter as well; negating the whole expression
    // would drop it.
    if (F->GetInverted()) cond = QStringLiteral("NOT (") + cond + QLatin1Char(')');
    Value = QStringLiteral("((") + cond + QStringLiteral(") OR (COALESCE(") + field + QStringLiteral(",0)=0))");
    Replace = rsReplace;
  };
  FltSrcFin->SetIsOn(false);
  // A choice limited to some sources ticks them instead of the saved state.
  THboRefClass* ref = BuhHboRef();
  if (ref && TemplateChoice().Active && ref->SelectSrcFin != 0) {
    FltSrcFin->CanRestored = false;
    // Every item is set explicitly, ticked or not: a SelectSrcFin of 5 ticks codes 1 and 4 and
    // clears 2.
    for (int code : {1, 2, 4}) FltSrcFin->SetItemChecked(code, (ref->SelectSrcFin & code) != 0);
  }
  if (FltDel) FltDel->SetIndex(FltFieldCount(flt, nullptr) - 1);
}

bool TGridHbo::ShowSettings(int Page) {
  const bool ok = TGridSpr::ShowSettings(Page);
  if (ok && FltCode) {
    // The settings window can change the filter behind the box's back. Copying its value to the
    // box and to the saved setting keeps FormShow from bringing back the older text next time.
    EShifr->setEditText(FltCode->GetValueText(0));
    if (SettingsStore()) SettingsStore()->WriteString(QStringLiteral("Hbo"), QStringLiteral("FltShifr"), EShifr->currentText().trimmed());
  }
  return ok;
}

void TGridHbo::AfterOpen() {
  TGridSpr::AfterOpen();
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  if (TField* f = ds->FindField(QStringLiteral("SrcFin"))) {
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinText(F.AsInteger()); };
  }
  if (SeveralSums()) {
    // Only the sum is typed in place; posting keeps it in TmpTable, never in the database.
    if (auto* q = dynamic_cast<TAmbQuery*>(ds)) q->SetReadOnly(false);
    for (int i = 0; i < ds->FieldCount(); ++i) ds->Fields(i)->SetReadOnly(ds->Fields(i)->FieldName().compare(QLatin1String("SumDoc"), Qt::CaseInsensitive) != 0);
    // Rows stand for existing templates, so the editable dataset must not gain or lose any.
    ds->BeforeInsert = [](TDataSet&) { throw EAbort(); };
    ds->BeforeDelete = [](TDataSet&) { throw EAbort(); };
    // PostSumEdit takes the sum and cancels the edit; the EAbort then stops the post itself, so
    // callers of Post have to expect that exception, as ExecuteAction does.
    ds->BeforePost = [this](TDataSet&) {
      PostSumEdit();
      throw EAbort();
    };
  }
  if (TField* f = ds->FindField(QStringLiteral("SumDoc"))) {
    // The sum kept for the row's template; empty when none.
    f->OnGetText = [this, ds](TField&, QString& Text, bool) {
      Text.clear();
      const TField* code = ds->FindField(QStringLiteral("code"));
      // The lookup moves the cursor of TmpTable, so code that changes a row must locate it first,
      // as PostRowSum does.
      if (code && TmpTable->Locate(QStringLiteral("HCode"), Variant(code->AsInteger()), 0))
        Text = TmpTable->FieldByName(QStringLiteral("SumDoc"))->AsCurrency().ToString();
    };
  }
}

void TGridHbo::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  // A template added under an active source filter starts with the ticked sources: items 1 and 4
  // give SrcFin 5. With the filter off or absent the field is left alone.
  if (Action != actAdd || !DataRec || !FltSrcFin || !FltSrcFin->GetIsOn()) return;
  int bits = 0;
  for (int i = 0; i < FltSrcFin->GetItemCount(); ++i)
    if (FltSrcFin->GetItem(i).Checked) bits |= FltSrcFin->GetItem(i).Code;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("SrcFin"))) f->SetAsInteger(bits);
}

void TGridHbo::SetupSeveralSums() {
  // GridEdit doubles as the "already done" mark, so showing the window again does not repeat the
  // setup.
  if (SeveralSums() && !GridEdit) {
    SetSubType(QStringLiteral("FewSum"));
    GridEdit = true;
    if (TAmbDBGrid* grid = DataGrid()) {
      grid->SetReadOnly(false);
      grid->SetOptions(grid->Options() | dgEditing);
    }
  }
}

void TGridHbo::PostSumEdit() {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->State() != dsEdit) return;
  const TField* f = ds->FindField(QStringLiteral("SumDoc"));
  // The sum has to be read before Cancel, which throws away the edited value. An empty field
  // counts as zero and so removes the template's sum.
  const Currency sum = f && !f->IsNull() ? f->AsCurrency() : Currency();
  ds->Cancel();
  PostRowSum(sum);
}

int TGridHbo::KeyToAction(int Key, Qt::KeyboardModifiers Shift) {
  TDataSet* ds = GetDataSet();
  const bool editing = ds && (ds->State() == dsEdit || ds->State() == dsInsert);
  // 0 means no list command. While a cell is edited, Enter and minus must not start one: Enter is
  // handled in GridKeyDown, where it stores the sum.
  if (editing && Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Minus)) return 0;
  // With several sums the dataset refuses inserting and deleting, so their keys are not turned
  // into commands either.
  if (SeveralSums() && (Key == Qt::Key_Insert || Key == Qt::Key_Delete)) return 0;
  return TGridSpr::KeyToAction(Key, Shift);
}

bool TGridHbo::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  TDataSet* ds = GetDataSet();
  if (ds && ds->State() == dsEdit && Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
    PostSumEdit();
    return true;
  }
  return TGridSpr::GridKeyDown(Key, Shift);
}

bool TGridHbo::ExecuteAction(int Action) {
  TDataSet* ds = GetDataSet();
  // Choosing while a cell is still open would lose the typed sum. With several sums, Post reaches
  // the BeforePost handler, which stores it and throws EAbort; that is the expected outcome, hence
  // the empty catch.
  if (Action == actSelect && ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
    try {
      ds->Post();
    } catch (const EAbort&) {
    }
  }
  // A choice is quick only when "Сохранить" made it.
  if (Action == actSelect) TemplateChoice().Quick = FQuickSelecting;
  return TGridSpr::ExecuteAction(Action);
}

QList<int> TGridHbo::MarkedKeys() {
  QList<int> keys;
  for (const Variant& v : ListWindowKeys(this, QStringLiteral("code"), true)) keys << v.ToInt();
  return keys;
}

void TGridHbo::NZhoChgClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->IsEmpty()) return;
  THboRefClass* ref = BuhHboRef();
  auto* rec = dynamic_cast<TTableRec*>(ref->Record());
  const int current = ds->FieldByName(QStringLiteral("code"))->AsInteger();
  rec->ClearValues();
  if (!rec->ReadByKey(Variant(current))) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  std::unique_ptr<TFormTemplsChg> form(new TFormTemplsChg());
  form->SetModeAndRecord(actChange, rec);
  if (form->ShowModal() != mrOk) return;
  // The list is taken while the form still exists, since it is built from the form's boxes; after
  // that the form can go.
  const QStringList set = form->SetList();
  form.reset();
  const QList<int> keys = MarkedKeys();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  UpdateTemplatesSql(q.get(), ref->GetTableName(), set, keys);
  if (TAmbDBGrid* grid = DataGrid()) grid->SelectedRows().Clear();
  // Marks are cleared in either case, but the list is reopened just when some field was ticked and
  // some template was marked. LocateKey gets the row that was current before the dialog.
  if (!set.isEmpty() && !keys.isEmpty()) {
    LocateKey(Variant(current));
    Reopen();
  }
}

void TGridHbo::NProvsClick() {
  const QList<int> keys = MarkedKeys();
  if (keys.isEmpty()) return;
  FillBuhDOperTable(keys);
  // Declared before the grid and therefore destroyed after it: the list that reads the temporary
  // table is gone before the table is dropped, also when Execute throws.
  struct TDrop {
    ~TDrop() { DropBuhDOperTable(); }
  } drop;
  auto lines = std::make_unique<TGridDbo>();
  lines->Execute();
}

void TGridHbo::FormShow() {
  SetupSeveralSums();
  const TTemplateChoice& c = TemplateChoice();
  const bool date = c.Active && c.AskDate;
  // With several sums each row has its own, so the single sum box stays hidden even if the caller
  // asks for a sum.
  const bool sum = c.Active && c.AskSum && !SeveralSums();
  LDatePrv->setVisible(date);
  EDatePrv->setVisible(date);
  // A date given by the caller is kept; an unset one is replaced by today.
  if (date) EDatePrv->SetDate(c.Date == TDateTime() ? TDateTime::Today() : c.Date);
  LSumPrv->setVisible(sum);
  ESumPrv->setVisible(sum);
  if (sum) ESumPrv->setText(c.Sum.IsZero() ? QString() : c.Sum.ToString());
  TGridSpr::FormShow();
  const QString typed = SettingsStore() ? SettingsStore()->ReadString(QStringLiteral("Hbo"), QStringLiteral("FltShifr"), QString()) : QString();
  FillTemplateShifrCombo(EShifr, qobject_cast<TFltBoolean*>(FltDel));
  EShifr->setEditText(typed);
  // setEditText raises neither of the signals connected in the constructor, so the restored text
  // has to be applied to the filter by hand.
  EShifrChange();
}

void TGridHbo::EShifrChange() {
  const QString text = EShifr->currentText().trimmed();
  if (SettingsStore()) SettingsStore()->WriteString(QStringLiteral("Hbo"), QStringLiteral("FltShifr"), text);
  // Equal text ends here, which avoids reopening the list each time the box merely loses focus.
  if (!FltCode || FltCode->GetValueText(0) == text) return;
  FltCode->SetValueText(0, text);
  // An empty box switches the condition off instead of searching for an empty code.
  FltCode->SetIsOn(!text.isEmpty());
  TDataSet* ds = GetDataSet();
  // The key is read before Reopen so the cursor can return to the same template; an empty list
  // leaves it null and LocateKey is skipped.
  const Variant key = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("code"))->Value() : Variant();
  if (ds && ds->Active()) {
    if (!key.IsNull()) LocateKey(key);
    Reopen();
  }
}

void TGridHbo::CloseQuery(bool& CanClose) {
  TTemplateChoice& c = TemplateChoice();
  // The input is checked just for an accepted choice; cancelling the window closes it without
  // asking for a date or a sum.
  if (ModalResult() == mrOk && c.Active) {
    // isVisibleTo tells whether the box was switched on in FormShow, whatever the state of the
    // window itself. A hidden box leaves the caller's value in place.
    const TDateTime date = EDatePrv->isVisibleTo(this) ? EDatePrv->Date() : c.Date;
    Currency sum = c.Sum;
    const bool sumShown = ESumPrv->isVisibleTo(this);
    if (sumShown) {
      // Comma and blanks are accepted as typed: "1 234,50" is parsed as "1234.50". Empty text
      // stays a zero sum and is refused further down if a sum was asked for.
      const QString text = ESumPrv->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' '));
      sum = Currency();
      if (!text.isEmpty() && !Currency::TryParse(text, sum)) {
        ShowMessage(QStringLiteral("Недопустимое значение!"));
        ShowAndFocusControl(ESumPrv);
        CanClose = false;
        return;
      }
    }
    if (c.AskDate && date == TDateTime()) {
      ShowMessage(QStringLiteral("Введите дату"));
      ShowAndFocusControl(EDatePrv);
      CanClose = false;
      return;
    }
    if (sumShown && c.AskSum && sum.IsZero()) {
      ShowMessage(QStringLiteral("Введите сумму"));
      ShowAndFocusControl(ESumPrv);
      CanClose = false;
      return;
    }
    // Both values are written after all checks have passed, so a refused close leaves the caller's
    // choice unchanged.
    c.Date = date;
    c.Sum = sum;
  }
  TGridSpr::CloseQuery(CanClose);
}

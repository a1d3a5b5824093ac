/*
 * Shows the list of firms, colours the imported ones and runs bulk commands over the selected
 * rows. Each command takes the current key and the key list first, asks or opens its own window,
 * does the work through helper functions and then returns to the remembered row. Checking and
 * cleaning share RunUsageCheck, whose results exist only while its body runs; cleaning therefore
 * opens a second list of the same class, in check mode, from inside that body. The bank change has
 * its own window, which edits a record in memory and writes to all the chosen rows at once on
 * saving.
 */
#include "GridFirm.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Bank.h"
#include "ColorText.h"
#include "CorrectFirm.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FirmUtils.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormEditStrings.h"
#include "GridTemplate.h"
#include "GridMessage.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WaitCursor.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

// Background of rows whose OldCode is filled and not zero.
const QColor kImported(0x90, 0xEE, 0x90);
const QString kRule = QStringLiteral("------------------------------------------");

// Runs Body over the usage check of Keys, dropped however Body ends; false, and said, when
// nothing depends on the reference.
bool RunUsageCheck(TCustomRef& Ref, const std::vector<Variant>& Keys, const std::function<void(const std::vector<TDependItem>&)>& Body) {
  std::vector<TDependItem> depends;
  // Returning here skips the drop: the check counts as built only when BuildUsageCheck says true.
  if (!BuildUsageCheck(Ref, Keys, depends)) {
    ShowMessage(QStringLiteral("Нет критериев для оценки задействованности"));
    return false;
  }
  try {
    Body(depends);
  } catch (...) {
    // C++ has no finally, so the drop stands both here and after the block; the exception then
    // goes on to the caller.
    DropUsageCheck(Ref);
    throw;
  }
  DropUsageCheck(Ref);
  return true;
}

}  // namespace

void DrawRowCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State,
                 const QColor& Background, bool Italic) {
  // Draws one cell completely by itself, without the grid's usual handler, so background, font,
  // alignment and margins are all taken from the grid and its column here.
  TColumn* column = Grid->GridModel()->Column(Col);
  if (!column) return;
  QString text;
  Grid->GetCellText({Col, Row}, text);
  const QPalette& pal = Grid->palette();
  const bool selected = State & gdSelected;
  // Selection comes first, then the given Background, then the column's own colour. An invalid
  // QColor thus means that the caller has no colour of its own.
  QColor background = selected ? pal.color(QPalette::Highlight)
                               : (Background.isValid() ? Background : ColorToQColor(column->Color(), &pal));
  const QColor foreground = selected ? pal.color(QPalette::HighlightedText) : ColorToQColor(column->FontColor(), &pal);
  QFont font = Grid->font();
  font.setItalic(Italic);
  // The painter belongs to the grid; without save and restore the pen and the italic font would
  // leak into the cells drawn next.
  Painter->save();
  Painter->fillRect(Rect, background);
  Painter->setPen(foreground);
  Painter->setFont(font);
  Grid->DrawCellText(Painter, Rect, text, false, false, Grid->GetCellAlignment({Col, Row}), Grid->TopMargin,
                     Grid->LeftMargin);
  Painter->restore();
}

void RefreshCurrentFirmSignatories() {
  TCustomArm* arm = CurrentArm();
  if (!arm || CurrentFirmCode() == 0) return;
  TFirmAttr attr;
  // The present names go in before loading, and a loaded name replaces the one in arm only if its
  // field exists and is not empty. A firm without a chief accountant on record therefore keeps the
  // name already in use.
  attr.FIO = arm->HeadName;
  attr.BuhFIO = arm->ChiefAccName;
  if (!attr.Load(CurrentFirmCode())) return;
  if (attr.HasFIO && !attr.FIO.isEmpty()) arm->HeadName = attr.FIO;
  if (attr.HasBuhFIO && !attr.BuhFIO.isEmpty()) arm->ChiefAccName = attr.BuhFIO;
}

// ---- list window ----

TGridFirm::TGridFirm(QWidget* Parent) : TGridSpr(Parent) {
  setObjectName(QStringLiteral("GridFirm"));
  KeepSort = true;
  GridTemplate->Version = 2;
  nUtils = AddNamedMenu(MenuBar, "nUtils", QStringLiteral("Утилиты"));
  nCorrect = AddNamedMenuItem(nUtils, "nCorrect", QStringLiteral("Сведение справочника"), 2000);
  nToFlat = AddNamedMenuItem(nUtils, "nToFlat", QStringLiteral("Переброска в физ.лица"), 2000);
  nCheck = AddNamedMenuItem(nUtils, "nCheck", QStringLiteral("Проверка на используемость"), 2000);
  nClean = AddNamedMenuItem(nUtils, "nClean", QStringLiteral("Очистка неиспользуемых"), 2000);
  nCleanSel = AddNamedMenuItem(nUtils, "nCleanSel", QStringLiteral("Очистка выбранных"), 2000);
  nChgBank = AddNamedMenuItem(nUtils, "nChgBank", QStringLiteral("Замена банка"), 2000);
  // Shown only in check mode, where SetCheckMode swaps it with the two commands that start a
  // check.
  nCleanSel->setVisible(false);
  connect(nCorrect, &QAction::triggered, this, [this] { RunCommand([this] { CorrectClick(); }); });
  connect(nToFlat, &QAction::triggered, this, [this] { RunCommand([this] { ToFlatClick(); }); });
  connect(nCheck, &QAction::triggered, this, [this] { RunCommand([this] { CheckClick(); }); });
  connect(nClean, &QAction::triggered, this, [this] { RunCommand([this] { CleanClick(); }); });
  connect(nCleanSel, &QAction::triggered, this, [this] { RunCommand([this] { CleanSelClick(); }); });
  connect(nChgBank, &QAction::triggered, this, [this] { RunCommand([this] { ChgBankClick(); }); });
  // The previous handler is kept before it is replaced; DrawCell passes on to it every cell it
  // does not colour itself.
  FBaseDraw = Grid->OnDrawCell;
  Grid->OnDrawCell = [this](TAmbDBGrid*, int Col, int Row, QPainter* Painter, const QRect& Rect, TGridDrawState State) {
    DrawCell(Col, Row, Painter, Rect, State);
  };
}

TGridFirm::~TGridFirm() = default;

void TGridFirm::DrawCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State) {
  bool imported = false;
  TDataSet* ds = GetDataSet();
  // Selected cells skip the look-up and go to the previous handler, so the selection colour is
  // never hidden by the import colour.
  if (ds && ds->Active() && !(State & gdSelected)) {
    const int row = Grid->GridModel()->DataSetRow(Row);
    // A negative number means that the grid row has no data row behind it.
    if (row >= 0) {
      // The flag has to come from the row being drawn, not from the current one. The scope is
      // limited to this block, so it has ended before any drawing starts.
      TActiveRowScope scope(*ds, row);
      if (TField* f = ds->FindField(QStringLiteral("OldCode"))) imported = !f->IsNull() && f->AsInteger() != 0;
    }
  }
  if (imported) {
    DrawRowCell(Grid, Col, Row, Painter, Rect, State, kImported, false);
    return;
  }
  if (FBaseDraw) FBaseDraw(Grid, Col, Row, Painter, Rect, TGridDrawState(State));
}

void TGridFirm::SetCheckMode(bool Value) {
  // AddJoins reads this flag while the query is put together, so the mode must be set before the
  // list is opened.
  CheckMode = Value;
  nCheck->setVisible(!Value);
  nClean->setVisible(!Value);
  nCleanSel->setVisible(Value);
}

std::vector<Variant> TGridFirm::CommandKeys() { return ListWindowKeys(this, Ref()->FieldName(RefRoleCode), true); }

TTableRec* TGridFirm::GetEditRecord() {
  TTableRec* rec = TGridSpr::GetEditRecord();
  HasRegion = RefHasColumn(RefOrNull(), "RgnCode");
  return rec;
}

void TGridFirm::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  HasRegion = RefHasColumn(Ref(), "RgnCode");
  // The order of this table is the order of the columns on the screen. The titles are UTF-8 bytes,
  // hence fromUtf8 and not QLatin1String, which would garble the Cyrillic.
  const struct {
    const char* Column;
    const char* Title;
  } columns[] = {{"INN", "ИНН"}, {"KPP", "КПП"}, {"City", "Город"}, {"NameBank", "Банк"}, {"MFO", "БИК"},
                 {"Account", "Расч.счет"}, {"ecode", "Тип"}, {"Address", "Адрес"}, {"OFKCode", "ОФК"}};
  for (const auto& c : columns) AddRefColumn(List, QLatin1String(c.Column), 0, true, QString::fromUtf8(c.Title));
  // RgnName exists in the query only through the select expression and the Rgn join, both of which
  // depend on the same RgnCode column.
  if (HasRegion) List << QStringLiteral("Район;RgnName;30");
  AddRefColumn(List, QStringLiteral("SubAccount"), 0, true, QStringLiteral("Лиц.счет"));
}

QString TGridFirm::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  TCustomRef* ref = Ref();
  // The base qualifies a column of the table itself; the district's name is an expression.
  for (const char* c : {"City", "NameBank", "MFO", "Account", "ecode", "INN", "KPP", "Address", "OFKCode"})
    if (RefHasColumn(ref, c)) AddSelectField(list, QLatin1String(c));
  if (RefHasColumn(ref, "RgnCode")) AppendDelimited(list, QStringLiteral(","), QStringLiteral("Rgn.Name RgnName"));
  // OldCode has no column in the list; it is selected because DrawCell looks it up in each row.
  for (const char* c : {"SubAccount", "OldCode", "GuidID"})
    if (RefHasColumn(ref, c)) AddSelectField(list, QLatin1String(c));
  return list;
}

void TGridFirm::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  TCustomRef* ref = Ref();
  // A left join, so that firms without a district, or with an unknown one, stay in the list.
  if (RefHasColumn(ref, "RgnCode"))
    Sql << SqlLeftJoin(QStringLiteral("Reference Rgn"), QStringLiteral("Rgn.Code=") + ref->GetAliasPrefix() + QStringLiteral("RgnCode"));
  // An inner join, which narrows the list to firms that were checked and found unused. CntAll 0 or
  // null keeps the row, CntAll 2 drops it. The table belongs to the usage check, so this query
  // works only while that check has not been dropped.
  if (CheckMode)
    Sql << QStringLiteral("JOIN tmp_TmpCheck Tmp ON Tmp.Code=") + ref->GetAliasPrefix() + ref->FieldName(RefRoleCode) +
               QStringLiteral(" AND COALESCE(Tmp.CntAll,0)=0");
}

void TGridFirm::EnsureFilterFields() {
  // A filter that already has fields is left alone, so the user's settings survive repeated calls.
  if (DBFlt()->GetFieldCount() > 0) return;
  TGridSpr::EnsureFilterFields();
  TCustomRef* ref = Ref();
  TDBFlt* flt = DBFlt();
  const QString alias = ref->Alias();
  const TFltStrOptions prefix = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike);
  const TFltStrOptions anywhere = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  // Skips columns the table does not have. Each field goes to the end, so the order of the calls
  // below is the order in the filter.
  auto add = [&](const char* Column, const char* Name, const char* Title, TFltStrOptions Options) {
    if (RefHasColumn(ref, Column))
      AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QLatin1String(Name), QString::fromUtf8(Title), alias,
                   QLatin1String(Column), Options);
  };
  add("INN", "FltINN", "ИНН", prefix);
  add("City", "FltCity", "Город", anywhere);
  add("Account", "FltAccount", "Расч.счет", anywhere);
  add("SubAccount", "FltSubAccount", "Лиц.счет", anywhere);
  add("ecode", "Fltecode", "Тип", anywhere);
  add("Address", "FltAddress", "Адрес", anywhere);
  if (RefHasColumn(ref, "RgnCode"))
    AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRgnCode"), QStringLiteral("Район"), alias,
                 QStringLiteral("RgnCode"), 109, true);
  if (RefHasColumn(ref, "OldCode"))
    CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("OldCode"), alias, QStringLiteral("Импортированные"),
                   QStringLiteral("FltImported"), FltFieldCount(flt, nullptr));
  if (BankTableExists()) {
    FltBank = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltBank"), QStringLiteral("Банк"), alias,
                           QStringLiteral("NameBank"), kBankRef, false);
    // The firm's row holds the bank's name, not its code, so the field must not write a condition
    // of its own; GetTreeWhere turns the chosen code into a name.
    FltBank->ToSQL = false;
  }
  add("NameBank", "FltNameBank", "Наименование банка", prefix);
}

QString TGridFirm::GetTreeWhere() {
  QString where = TGridSpr::GetTreeWhere();
  if (FltBank && FltBank->GetIsOn() && !RefKeyIsEmpty(FltBank->SelectedCode)) {
    TBankRef* bank = BankRef();
    // Example: if the chosen code belongs to a bank named X, the condition becomes NameBank='X'.
    // When the bank cannot be read, no condition is added and the list is not narrowed by bank.
    if (bank && bank->ReadByCode(FltBank->SelectedCode)) {
      const QString name = bank->GetFieldValue(RefRoleName).ToString();
      AppendAndCond(where, Ref()->GetAliasPrefix() + QStringLiteral("NameBank=") + SqlStrLiteral(name));
    }
  }
  return where;
}

void TGridFirm::CheckAction(int& Action, const Variant& Key) {
  // The base may change Action, so it is called before the test.
  TGridSpr::CheckAction(Action, Key);
  if (Action != actAdd && Action != actCopy) return;
  // A new row is neither registered nor imported.
  if (TTableRec* rec = GetEditRecord()) {
    if (TFldRec* f = rec->FindField(QStringLiteral("GuidID"))) f->Clear();
    if (TFldRec* f = rec->FindField(QStringLiteral("OldCode"))) f->SetAsInteger(0);
  }
}

void TGridFirm::AfterEditForm(bool Result, int Action) {
  TGridSpr::AfterEditForm(Result, Action);
  // Only an edit of the very firm the program is working for matters here: its signatories are
  // also held in memory and would otherwise stay as they were before the edit.
  if (Result && Action == actChange && CurrentFirmCode() != 0 && CurrentKey().ToInt() == CurrentFirmCode())
    RefreshCurrentFirmSignatories();
}

void TGridFirm::UpdateCommands() {
  TGridSpr::UpdateCommands();
  if (!nUtils) return;
  // Asked once per window: the commands are updated on every move of the row.
  if (FTables < 0) FTables = CorrectionTablesExist() ? 1 : 0;
  // FTables is negative until asked, then 0 or 1, so the database is queried on the first update
  // only.
  const bool tables = FTables > 0;
  // The state of the view button, already settled by the base call, stands in for the right to use
  // these commands.
  const bool view = BtnView && BtnView->isEnabled() && nUtils->menuAction()->isVisible() && tables;
  auto* db = dynamic_cast<TAmbDatabase*>(RefOrNull() ? RefOrNull()->GetDatabase() : nullptr);
  // The database of the reference itself decides; the current one is asked only when the reference
  // gives no TAmbDatabase.
  const bool admin = db ? db->IsAdmin : (CurrentDatabase() && CurrentDatabase()->IsAdmin);
  nCorrect->setEnabled(view);
  nToFlat->setEnabled(view);
  nCheck->setEnabled(view);
  // Cleaning deletes rows, so it also needs an administrator.
  nClean->setEnabled(view && admin);
  nCleanSel->setEnabled(view && admin);
  // Changing the bank is an ordinary edit: it follows the change button and does not need the
  // correction tables.
  nChgBank->setEnabled(BtnChange && BtnChange->isEnabled());
}

// Callers read the key before their work starts, because afterwards the current row may have moved
// or been removed.
void TGridFirm::ReopenAt(const Variant& Key) {
  StoredKey = Key;
  LocateKey(Key);
  Reopen();
}

void TGridFirm::CorrectClick() {
  const Variant at = CurrentKey();
  // When the window reports no result the list stays as it is, without a new query.
  if (!RunCorrectFirm(Ref(), KeyListText(CommandKeys()))) return;
  ReopenAt(at);
}

void TGridFirm::ChgBankClick() {
  const Variant at = CurrentKey();
  TFormChgBank form;
  // Has to precede ShowModal: it fills in the old bank and decides whether the window may edit at
  // all.
  form.SetKeys(Ref(), CommandKeys());
  if (form.ShowModal() != mrOk) return;
  ReopenAt(at);
}

void TGridFirm::ToFlatClick() {
  if (!HasRecords()) return;
  const Variant at = CurrentKey();
  // Collected before the question, so the number the user confirms is exactly the set that is
  // processed.
  const std::vector<Variant> keys = CommandKeys();
  if (!AskYesNo(QStringLiteral("Начать пререброску ") + QString::number(keys.size()) +
                    QStringLiteral(" юр.лиц(а) в физические лица?"),
                QStringLiteral("Переброска"), true))
    return;
  TCustomRef* ref = Ref();
  TGridMessage::Start(QStringLiteral("Переброска юр.лиц в физические лица"), true, true, false);
  int moved = 0;
  // Shared by the normal and the failing end. It captures moved by reference and so prints the
  // count reached at the moment it is called.
  auto finish = [&] {
    TGridMessage::AddLine(moved ? QString::number(moved) + QStringLiteral(" записей успешно переброшено")
                                : QStringLiteral("Нет юр.лиц для переброски"));
    TGridMessage::Finish();
  };
  try {
    TGridMessage::AddLine(QStringLiteral("Подготовка"));
    const TMoveDepends depends = ReadMoveDependencies(*ref);
    // Both lists are needed: one to tell whether a firm is held by other data, the other to
    // redirect what refers to it. This exit closes the log itself and leaves out the summary,
    // since nothing was tried.
    if (depends.Blocking.empty() || depends.Repoint.empty()) {
      TGridMessage::AddLine(QStringLiteral("Нет критериев для оценки задействованности"));
      TGridMessage::Finish();
      return;
    }
    TGridMessage::AddLine(kRule);
    for (const Variant& key : keys) {
      QString name;
      // The name is read before the move, while the firm's row is certainly still there; if it
      // cannot be read, an empty line is logged.
      if (ref->ReadByCode(key)) name = ref->GetNameText();
      TGridMessage::AddLine(name);
      TGridMessage::AddLine(QStringLiteral("Проверка"));
      TMoveResult r;
      // One failing firm is logged and the loop goes on. Example: of three firms the second
      // throws, so moved ends at 2 and the list is still reopened.
      try {
        // EAbort is caught ahead of the general handler so that it ends the whole run instead of
        // being logged as the failure of one firm.
        r = MoveFirmToFlat(*ref, depends, key);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        TGridMessage::AddLine(QStringLiteral("Ошибка"));
        TGridMessage::AddLine(QString::fromUtf8(e.what()));
        TGridMessage::AddLine(kRule);
        continue;
      }
      for (const QString& line : r.Lines) TGridMessage::AddLine(line);
      if (!r.Moved) {
        TGridMessage::AddLine(QStringLiteral("Замена  невозможна"));
      } else {
        TGridMessage::AddLine(QStringLiteral("Проверка завершена"));
        TGridMessage::AddLine(QStringLiteral("Переброска"));
        TGridMessage::AddLine(QStringLiteral("Переброска завершена"));
        ++moved;
      }
      TGridMessage::AddLine(kRule);
    }
  } catch (...) {
    // The summary is written only if the message window still exists. The list is reopened even
    // after a break, because firms moved earlier in the loop have already changed.
    if (GridMessage) finish();
    if (moved) ReopenAt(at);
    throw;
  }
  finish();
  if (moved) ReopenAt(at);
}

void TGridFirm::CheckClick() {
  if (!HasRecords()) return;
  const Variant at = CurrentKey();
  const std::vector<Variant> keys = CommandKeys();
  if (!AskYesNo(QStringLiteral("Начать проверку используемости ") + QString::number(keys.size()) + QStringLiteral(" юр.лиц(а)?"),
                QStringLiteral("Проверка"), true))
    return;
  TCustomRef* ref = Ref();
  // The body runs while the results of the check exist; the report must be complete before it
  // returns.
  const bool checked = RunUsageCheck(*ref, keys, [ref](const std::vector<TDependItem>& Depends) {
    int count = 0;
    QStringList lines = UsageReport(*ref, Depends, count);
    if (count == 0)
      ShowMessage(QStringLiteral("Нет задействованных юр.лиц"));
    else
      EditStringList(QStringLiteral("Задействованно ") + QString::number(count) + QStringLiteral(" юр.лиц(а)"), lines, false);
  });
  // Checking changes no firm, so going back to the row is enough and no reopening is needed.
  if (checked) LocateKey(at);
}

void TGridFirm::CleanClick() {
  if (!HasRecords()) return;
  const Variant at = CurrentKey();
  const std::vector<Variant> keys = CommandKeys();
  if (!AskYesNo(QStringLiteral("Начать проверку для очистки ") + QString::number(keys.size()) + QStringLiteral(" юр.лиц(а)?"),
                QStringLiteral("Проверка"), true))
    return;
  TCustomRef* ref = Ref();
  // The whole dialogue, including the second window, stays inside the body because that window's
  // query joins the results of the check.
  const bool checked = RunUsageCheck(*ref, keys, [ref](const std::vector<TDependItem>&) {
    const int n = UnusedCount(*ref);
    if (n == 0) {
      ShowMessage(QStringLiteral("Нет юр.лиц для очистки"));
    } else {
      ShowMessage(QStringLiteral("Найдено ") + QString::number(n) + QStringLiteral(" юр.лиц(а) подходящих для очистки"));
      TGridFirm clean;
      // Set before SetRef, so that the join on unused firms is in place whenever the query is
      // built.
      clean.SetCheckMode(true);
      clean.SetRef(ref);
      clean.SetSubType(QStringLiteral("Check"));
      // Being modal, it holds the body open until the user closes it; only then does RunUsageCheck
      // drop the results the window is reading.
      clean.ShowModal();
    }
  });
  // Rows may have been removed in the second window, so this list is read again.
  if (checked) ReopenAt(at);
}

void TGridFirm::CleanSelClick() {
  if (!HasRecords()) return;
  const Variant at = CurrentKey();
  const std::vector<Variant> keys = CommandKeys();
  if (!AskYesNo(QStringLiteral("Начать очистку ") + QString::number(keys.size()) + QStringLiteral(" юр.лиц(а)?"),
                QStringLiteral("Очистка"), true))
    return;
  {
    // The inner block ends the wait cursor before the list is reopened.
    TWaitCursor wait;
    RemoveRefRows(*Ref(), keys);
  }
  ReopenAt(at);
}

// ---- bank change ----

TFormChgBank::TFormChgBank(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormChgBank"));
  // The record holds only what is on the screen and is not a row of any table; SaveRecord does the
  // writing.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Замена банка");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("ChgBank"));
  // The old and new values are kept side by side so that ValidateRecord can compare them. The
  // names must match the field names given to the edits below.
  FRec.DeclareFields({"OldNameBank VARCHAR(160)", "OldMFO VARCHAR(9)", "OldKabank VARCHAR(20)", "NameBank VARCHAR(160)",
                      "MFO VARCHAR(9)", "Kabank VARCHAR(20)"});
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QStringLiteral("Старое значение"), box), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Новое значение"), box), 0, 2);
  auto edit = [&](const char* Name, const char* Field, bool ReadOnly) {
    auto* e = new TFldEdit(box);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setMinimumWidth(220);
    if (ReadOnly) e->setReadOnly(true);
    return e;
  };
  EOldNameBank = edit("EOldNameBank", "OldNameBank", true);
  EOldMFO = edit("EOldMFO", "OldMFO", true);
  EOldKabank = edit("EOldKabank", "OldKabank", true);
  ENameBank = edit("ENameBank", "NameBank", false);
  EMFO = edit("EMFO", "MFO", false);
  EKabank = edit("EKabank", "Kabank", false);
  int row = 1;
  // Row 0 holds the two headings, so the three pairs take rows 1 to 3.
  for (auto [label, old, now] : {std::tuple{"Банк", EOldNameBank, ENameBank}, std::tuple{"БИК", EOldMFO, EMFO},
                                  std::tuple{"К/с", EOldKabank, EKabank}}) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), box), row, 0);
    grid->addWidget(old, row, 1);
    grid->addWidget(now, row, 2);
    ++row;
  }
  AddControl(box);
}

TFormChgBank::~TFormChgBank() = default;

void TFormChgBank::SetKeys(TCustomRef* ARef, const std::vector<Variant>& AKeys) {
  // The reference is kept as a bare pointer and must outlive the window, while the keys are
  // copied.
  Ref = ARef;
  Keys = AKeys;
  const std::vector<TBankOfRows> banks = BanksOfRows(*Ref, Keys);
  // Several different banks among the rows make the window view-only, since there is no single old
  // value to replace; it then shows the first of them. With exactly one bank editing is open, and
  // with none it is open too, with the old fields left empty.
  FReadOnly = banks.size() > 1;
  if (FReadOnly) ShowMessage(QStringLiteral("Нужно выделить фирмы только с одним банком"));
  if (!banks.empty()) {
    FRec.FieldByName(QStringLiteral("OldNameBank"))->SetAsString(banks.front().NameBank);
    FRec.FieldByName(QStringLiteral("OldMFO"))->SetAsString(banks.front().MFO);
    FRec.FieldByName(QStringLiteral("OldKabank"))->SetAsString(banks.front().Kabank);
  }
  // With a table of banks the name can be picked from the list, and a typed BIC fills in the bank.
  // Without it the three new fields are plain text.
  if (BankTableExists()) {
    ENameBank->SetButtonEditStyle(AmbBESCustom);
    ENameBank->OnButtonClick = [this](QObject*) { ChooseBankByName(&FRec); };
    EMFO->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
      FillBankByBic(&FRec, FRec.FieldByName(QStringLiteral("MFO"))->GetAsString().trimmed());
    };
  }
  // Comes last, when the old values and the handlers are in place; SaveRecord later relies on the
  // mode chosen here.
  SetModeAndRecord(FReadOnly ? actView : actChange, &FRec);
}

bool TFormChgBank::ValidateRecord() {
  const QString name = FRec.FieldByName(QStringLiteral("NameBank"))->GetAsString();
  const QString mfo = FRec.FieldByName(QStringLiteral("MFO"))->GetAsString();
  const QString kabank = FRec.FieldByName(QStringLiteral("Kabank"))->GetAsString();
  if (name.isEmpty() && mfo.isEmpty() && kabank.isEmpty()) {
    ShowMessage(QStringLiteral("Хотя бы одно поле должно быть заполнено"));
    return false;
  }
  // All three fields must match to be refused. Example: the same name and BIC with a new Kabank
  // passes, and so does clearing a field that was filled before, as long as another one is not
  // empty.
  if (name == FRec.FieldByName(QStringLiteral("OldNameBank"))->GetAsString() &&
      mfo == FRec.FieldByName(QStringLiteral("OldMFO"))->GetAsString() &&
      kabank == FRec.FieldByName(QStringLiteral("OldKabank"))->GetAsString()) {
    ShowMessage(QStringLiteral("Хотя бы одно поле должно отличаться от старого"));
    return false;
  }
  return true;
}

bool TFormChgBank::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)Rec;
  // Reports success without touching any row, so a view-only window does not fail on saving.
  if (SaveMode != actChange || FReadOnly) return true;
  // Passes all three new values for every key taken in SetKeys, including fields left empty, not
  // just the ones that differ.
  ChangeRowsBank(*Ref, Keys, FRec.FieldByName(QStringLiteral("NameBank"))->GetAsString(),
                 FRec.FieldByName(QStringLiteral("MFO"))->GetAsString(), FRec.FieldByName(QStringLiteral("Kabank"))->GetAsString());
  return true;
}

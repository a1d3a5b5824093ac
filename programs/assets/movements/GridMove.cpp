/*
 * Shows fixed-asset movement lines as one grid that serves three lists: all lines, the lines of
 * one document, or the lines of one card. SetMasterRecord settles which of these applies, and
 * MasterKind then steers the WHERE text, the columns, the allowed actions and the key used to
 * reach the master. A command goes from a button or key through CheckAction, which may narrow,
 * replace or cancel it, and then to the edit form or to a direct update. Entry creation and the
 * entry list work on sets of line keys gathered from the grid. The optional FlgNoObor column
 * exists only when the assets section reports it, so menus, columns, SQL and the key handler ask
 * UsesNoObor first.
 */
#include "GridMove.h"
#include "FormReValue.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsArm.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CardNumbers.h"
#include "CouSection.h"
#include "CustomGridStyle.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GridCards.h"
#include "FltString.h"
#include "FormCard.h"
#include "FormMain.h"
#include "FormHboSel.h"
#include "FormMove.h"
#include "MfUtils.h"
#include "MovePosting.h"
#include "GridMoveDoc.h"
#include "MfGridStyles.h"
#include "MfRec.h"
#include "MonthYearEdit.h"
#include "MfRefs.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MoveRules.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kMolRefNo = 23;

// Passes the parent's present field count as the position, so the new field goes last among its
// siblings and the filter shows fields in the order of the calls. A null Parent puts the field at
// the top level.
TFltField* Add(TDBFlt* Flt, TFltField* Parent, const char* Class, const QString& Column, const char* Title, const char* Name,
               const QString& Prefix = QString()) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Column, Prefix, QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, Parent));
}

// Gives false also when there is no assets section. BuildQuery selects FlgNoObor only under this
// test, so code that reads that field from the data set has to stand behind the same test.
bool UsesNoObor() {
  TMfSection* s = SectionAssets();
  return s && s->HasNoOborColumn();
}

}  // namespace

// Lets the user pick a card for the filter. The filter gets the card's key, while the text shows
// its number and name: number 15 named "Станок" reads "15 (Станок)". On false neither Code nor
// Text has been touched.
bool TGridMove::FltOfcCodeSelect(Variant& Code, QString& Text) {
  QString place;
  // A master record that has a Place field decides the place, even if that field is empty; the
  // section's own place is asked for only when there is no such field.
  if (MasterRecord && MasterRecord->FindField(QStringLiteral("Place"))) place = FieldTextOf(MasterRecord, QStringLiteral("Place"));
  else if (TMfSection* s = SectionAssets()) place = s->Place();
  QString name;
  int num = 0;
  const int key = SelectCardFromList(CurrentBudCode(), FltCou, name, num, place, 0);
  // Key 0 means that no card was chosen.
  if (key == 0) return false;
  Code = Variant(key);
  // The %s of asprintf expects UTF-8 bytes, hence toUtf8; a local 8-bit conversion could spoil
  // Cyrillic names.
  Text = QString::asprintf("%d (%s)", num, name.toUtf8().constData());
  return true;
}

// Sets up the record, the filter tree, the buttons and the rights. The filter columns and
// DefaultOrder use the aliases MV and Doc, which BuildQuery gives to MFMove and MfMoveDoc, so an
// alias renamed there must be renamed here too.
TGridMove::TGridMove(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMove"));
  FRec = std::make_unique<TMFMoveRec>();
  SetRecord(FRec.get());
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFMove");
  KeyFields = QStringLiteral("i_key");
  DefaultOrder = QStringLiteral("MV.DocMY,MV.FlgDir,MV.DocDate,MV.DocNum,MV.OfcNum");

  auto* flt = EnsureDBFlt(this);
  const QString mv = QStringLiteral("MV");
  FltFlgDir = Add(flt, nullptr, "TFltSelectValue", QStringLiteral("MV.FlgDir"), "Движение", "FltFlgDir");
  // The cast is unchecked, so the class name passed to Add on the line above must stay
  // TFltSelectValue. The numbers are the stored FlgDir values; 1, a receipt, is the one that the
  // delete and copy checks compare with.
  static_cast<TFltSelectValue*>(FltFlgDir)->SetStrings({QStringLiteral("Поступление=1"), QStringLiteral("Перемещение=2"),
                                                       QStringLiteral("Выбытие=3")});
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltMTCode"), QStringLiteral("Тип движения"), mv,
               QStringLiteral("MTCode"), kMfMoveTypeRef, true);
  Add(flt, nullptr, "TFltString", QStringLiteral("DocNum"), "№ Документа", "FltDocNum", mv);
  Add(flt, nullptr, "TFltDate", QStringLiteral("DocDate"), "Дата документа", "FltDocDate", mv);
  Add(flt, nullptr, "TFltPeriod", QStringLiteral("DocMY"), "Период документа", "FltDocMY", mv);
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDocComm"), QStringLiteral("Комментарий к документу"), mv,
               QStringLiteral("DocComm"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  // Has no column of its own: it only groups the card fields below, which are added with it as
  // their parent. The debit, credit and depreciation groups are built the same way.
  TFltField* card = Add(flt, nullptr, "TFltLook", QString(), "Карточка", "FltCard");
  FltOfcCode = static_cast<TFltSelect*>(Add(flt, card, "TFltSelect", QStringLiteral("OfcCode"), "Из списка", "FltOfcCode", mv));
  if (FltOfcCode)
    FltOfcCode->OnSelect = [this](TFltSelect*, bool ASelect, Variant& Code, QString& Text) {
      // With ASelect false the card list is not opened and the handler returns false. FltCou,
      // which FltOfcCodeSelect uses, is assigned further down; that works because the handler
      // reads the member when it is called, not when it is set.
      return ASelect && FltOfcCodeSelect(Code, Text);
    };
  Add(flt, card, "TFltInteger", QStringLiteral("OfcNum"), "№ Карточки", "FltOfcNum", mv);
  AddFltString(flt, card, FltFieldCount(flt, card), QStringLiteral("FltName"), QStringLiteral("Наименование"), mv, QStringLiteral("Name"),
               FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  Add(flt, card, "TFltString", QStringLiteral("Maker"), "Изготовитель", "FltMaker", mv);
  Add(flt, card, "TFltString", QStringLiteral("SerNum"), "Серийный №", "FltSerNum", mv);
  Add(flt, card, "TFltDate", QStringLiteral("BegDate"), "Дата приобр. ОС", "FltBegDate", mv);
  // The debit group filters the Kr columns and the credit group the Db columns. This agrees with
  // the grid, which titles Kr as receipt ("Прх") and Db as expense ("Рсх").
  TFltField* deb = Add(flt, nullptr, "TFltLook", QString(), "Дебет", "FltDeb");
  Add(flt, deb, "TFltString", QStringLiteral("KrInvNum"), "Инвентарный №", "FltKrInvNum", mv);
  Add(flt, deb, "TFltReal", QStringLiteral("KrCost"), "Первоначальная стоимость", "FltKrCost", mv);
  Add(flt, deb, "TFltReal", QStringLiteral("KrLoss"), "Износ", "FltKrLoss", mv);
  Add(flt, deb, "TFltString", QStringLiteral("Mv.KrAccount"), "Балансовый счет", "FltKrAccount");
  TFltField* cre = Add(flt, nullptr, "TFltLook", QString(), "Кредит", "FltCre");
  Add(flt, cre, "TFltString", QStringLiteral("DbInvNum"), "Инвентарный №", "FltDbInvNum", mv);
  Add(flt, cre, "TFltReal", QStringLiteral("DbCost"), "Первоначальная стоимость", "FltDbCost", mv);
  Add(flt, cre, "TFltReal", QStringLiteral("DbLoss"), "Износ", "FltDbLoss", mv);
  Add(flt, cre, "TFltString", QStringLiteral("Mv.DbAccount"), "Балансовый счет", "FltDbAccount");
  TFltField* amort = Add(flt, nullptr, "TFltLook", QString(), "Амортизация", "FltAmort");
  Add(flt, amort, "TFltPeriod", QStringLiteral("AmrMY"), "Период начала начисления амортизации", "FltAmrMY", mv);
  Add(flt, amort, "TFltPeriod", QStringLiteral("LastMY"), "Период последнего начисления", "FltLastMY", mv);
  Add(flt, amort, "TFltInteger", QStringLiteral("LastMon"), "Число месяцев (для начисления)", "FltLastMon", mv);
  Add(flt, amort, "TFltReal", QStringLiteral("LastSum"), "Последнее начисление", "FltLastSum", mv);
  AddVehicleFilterGroup(flt, nullptr, FltFieldCount(flt, nullptr), mv, QStringLiteral("FltAvto"));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDocPlace"), QStringLiteral("Рабочее место"), QString(),
               QStringLiteral("Doc.Place"), FltOpt(fsoUpCase));
  FltCou = AddCouFilter(flt, QStringLiteral("Doc.Reg"));
  // Kept out of the SQL that the filter makes by itself, because GetWhere passes this field to
  // CouCondition and adds the result, and does so only for the list without a master.
  FltCou->ToSQL = false;
  if (UsesNoObor()) Add(flt, nullptr, "TFltBoolean", QStringLiteral("FlgNoObor"), "Не входит в оборотную ведомость", "FltNoObor", mv);

  BtnUndo = AddButton("BtnUndo", QStringLiteral("Откатить..."), QStringLiteral("Откатить отмеченные записи"), 2053);
  connect(BtnUndo, &QAction::triggered, this, [this] { RunCommand([this] { NUndoClick(); }); });
  BtnMakeProv = AddButton("BtnMakeProv", QStringLiteral("Создать проводки"), QStringLiteral("Создать проводки"), 0);
  MakeProvMenu = new QMenu(this);
  nMakePrvAll = MakeProvMenu->addAction(QStringLiteral("По всем"));
  nMakePrvAll->setObjectName(QStringLiteral("nMakePrvAll"));
  nMakePrvSel = MakeProvMenu->addAction(QStringLiteral("По выделенным"));
  nMakePrvSel->setObjectName(QStringLiteral("nMakePrvSel"));
  BtnMakeProv->setMenu(MakeProvMenu);
  // Marks are counted each time the menu opens, so the item for marked rows is enabled by the
  // state of the grid at that moment.
  connect(MakeProvMenu, &QMenu::aboutToShow, this, [this] {
    TAmbDBGrid* grid = DataGrid();
    nMakePrvSel->setEnabled(grid && grid->SelectedRows().Count() > 0);
  });
  connect(nMakePrvAll, &QAction::triggered, this, [this] { RunCommand([this] { nMakePrvClick(false); }); });
  connect(nMakePrvSel, &QAction::triggered, this, [this] { RunCommand([this] { nMakePrvClick(true); }); });
  // Pressing the button itself, without opening its menu, does the same as "По всем".
  connect(BtnMakeProv, &QAction::triggered, this, [this] { RunCommand([this] { nMakePrvClick(false); }); });
  BtnPrv = AddButton("BtnPrv", QStringLiteral("Проводки"), QStringLiteral("Список проводок"), 0);
  connect(BtnPrv, &QAction::triggered, this, [this] { RunCommand([this] { BtnPrvClick(); }); });
  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 2000);
  NFlgNoOborOn = AddMenuItem(NUtils, "NFlgNoOborOn", QStringLiteral("Проставить вхождение в оборотную ведомость"), 0);
  NFlgNoOborOff = AddMenuItem(NUtils, "NFlgNoOborOff", QStringLiteral("Убрать вхождение в оборотную ведомость"), 0);
  connect(NFlgNoOborOn, &QAction::triggered, this, [this] { RunCommand([this] { SetFlgNoObor(true); }); });
  connect(NFlgNoOborOff, &QAction::triggered, this, [this] { RunCommand([this] { SetFlgNoObor(false); }); });
  NFlgNoOborOn->setVisible(UsesNoObor());
  NFlgNoOborOff->setVisible(UsesNoObor());
  // Both items of the menu depend on the column, so without it the whole menu is hidden rather
  // than shown empty.
  NUtils->menuAction()->setVisible(UsesNoObor());
  nGridStyle = nSetup->addAction(QStringLiteral("Выделение состояний"));
  nGridStyle->setObjectName(QStringLiteral("nGridStyle"));
  connect(nGridStyle, &QAction::triggered, this, [this] { RunCommand([this] { nGridStyleClick(); }); });
  if (GridStyleMoves) GridStyleMoves->Attach(Grid);

  TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actMoveIn, actRollBack,
                                      actMoveOut});
  SetActions(actions);
  // A line is made only inside its document (the document's lines list adds those rights):
  // the list of all lines changes, rolls back and deletes.
  TActionSet rights = MakeActionSet({actView, actFilter, actSort});
  // Without AssetsRights the window stays at view, filter and sort, whatever the action set above
  // offers.
  if (AssetsRights) {
    rights |= AssetsRights->MoveLineActions();
    if (AssetsRights->CanMove(2)) rights.set(size_t(actRollBack));
  }
  SetRights(rights);
  CollectActions();
  // The buttons depend on the current row's Reg and FlgDir, so they are refreshed when the notice
  // names no field; a change of one field is passed over.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  setWindowTitle(QStringLiteral("Перемещения ") + AssetsTitleGenitive());
  resize(1000, 480);
}

// The base class holds a plain pointer to the record that FRec owns. It is detached here because
// FRec is destroyed before the base destructor runs.
TGridMove::~TGridMove() { SetRecord(nullptr); }

TFldsRec* TGridMove::CreateRecordFor(QObject*) { return new TMFMoveRec(); }

TFormClass TGridMove::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormMove>();
}

void TGridMove::GetRecordActions(TActionSet& Set) {
  Set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actMoveIn, actRollBack, actFromExited, actMoveOut});
}

void TGridMove::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  // Under a document its lines go by roll-back only.
  if (MasterKind == 2) s.reset(size_t(actDelete));
  TGridTools::SetActions(s);
}

// Tells the kind of master by its table name, ignoring case: 2 for a document, 1 for a card, 0 for
// anything else or no master. The kind is set before the base call so that whatever the base does
// with the new master already sees it.
void TGridMove::SetMasterRecord(TFldsRec* Rec) {
  const QString table = Rec ? Rec->GetTableName() : QString();
  MasterKind = table.compare(QLatin1String("MfMoveDoc"), Qt::CaseInsensitive) == 0 ? 2
               : table.compare(QLatin1String("MFCard"), Qt::CaseInsensitive) == 0 ? 1
                                                                                    : 0;
  // A new document's lines wait for their own save to store it.
  MasterWithFirstRow = MasterKind == 2;
  TGridTools::SetMasterRecord(Rec);
  // The limit on deleting depends on MasterKind, so the current action set is passed through
  // SetActions again after the kind has changed.
  SetActions(Actions);
}

// A card is known by OfcKey and a document by i_key. Gives 0 when there is no master.
int TGridMove::MasterKeyValue() const {
  if (!MasterRecord) return 0;
  return FieldIntOf(MasterRecord, MasterKind == 1 ? QStringLiteral("OfcKey") : QStringLiteral("i_key"));
}

// Gives 0 for a closed or empty set, an absent field and a NULL alike, so a caller cannot tell
// these from a stored 0. The const_cast is there because GetDataSet is called on a non-const
// object.
int TGridMove::RowInt(const char* Field) const {
  TDataSet* ds = const_cast<TGridMove*>(this)->GetDataSet();
  TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Decides what a requested action becomes for the current line: it may pass, turn into viewing or
// document-only editing, or end as actNone. Action is both input and result, so the order of the
// steps matters, as later tests see what earlier ones left.
void TGridMove::CheckAction(int& Action, const Variant& Key) {
  const int requested = Action;
  const bool adding = Action == actMoveIn || Action == actFromExited || Action == actMoveOut;
  // The base check is asked about plain adding or deleting in place of this window's own kinds.
  // Unless it answers actNone, the requested kind is put back afterwards, since the later steps
  // and the form need to know it.
  if (adding) Action = actAdd;
  if (Action == actRollBack) Action = actDelete;
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone) return;
  if (adding || requested == actRollBack) Action = requested;
  TFldsRec* rec = DataRec;
  if (!rec) return;
  if (Action == actDelete || Action == actRollBack) {
    if (MoveEntriesClosed(*rec)) {
      ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
      Action = actView;
      return;
    }
  }
  // Roll-back has its own action value again by now, so this test on the last line and on later
  // depreciation covers only change and delete.
  if (Action == actChange || Action == actDelete) {
    const int card = FieldIntOf(rec, QStringLiteral("OfcCode"));
    const int key = FieldIntOf(rec, QStringLiteral("i_key"));
    const TDateTime period = rec->FieldByName(QStringLiteral("DocMY"))->GetAsDateTime();
    const bool last = IsLastMove(key, card);
    const bool charged = last && HasLaterDepreciation(card, period);
    if (!last || charged) {
      // A change is still let through, but as actDocOnly. A delete becomes viewing if the user
      // agrees to look, otherwise nothing. For example, with a receipt followed by a transfer of
      // the same card, changing the receipt gives actDocOnly and deleting it brings up the
      // question.
      if (Action == actChange) {
        Action = actDocOnly;
      } else {
        const QString question = last ? QStringLiteral("Есть амортизация по карточке после периода документа. Посмотрим?")
                                      : QStringLiteral("Не последняя запись о движении карточки. Посмотрим?");
        Action = AskYesNo(question, QStringLiteral("Предупреждение"), true) ? actView : actNone;
      }
    }
  }
  // Only a receipt line can be copied: its copy is a new card. A transfer or write-off copied
  // would move a card twice.
  if (Action == actCopy && MasterKind != 2 && FieldIntOf(rec, QStringLiteral("FlgDir")) != 1) {
    Action = actNone;
    return;
  }
  if (MasterKind == 2 && MasterRecord) {
    // A new line under a document takes its starting values from that document before the form
    // opens.
    if (Action == actAdd || adding) InitMoveFromDoc(Action, *MasterRecord, *rec);
    if (Action == actCopy) {
      // Copying under a document is done in full here, so the action ends as actNone and no edit
      // form follows.
      CopyCards();
      Action = actNone;
    }
  }
}

// The three kinds of adding need a stored document just as plain adding may, because a line points
// to its document by DocCode.
bool TGridMove::NeedsStoredMaster(int Action) const {
  return TGridTools::NeedsStoredMaster(Action) || Action == actMoveIn || Action == actMoveOut || Action == actFromExited;
}

bool TGridMove::AddsRowInWindow(int Action) const { return Action == actAdd || Action == actMoveIn || Action == actMoveOut; }

// The key is read at the moment of the call, so the document must have been stored and have its
// key by then.
void TGridMove::TakeMasterKey(TFldsRec* Row) { SetFieldOf(Row, "DocCode", Variant(MasterKeyValue())); }

// Hands the document's exit period to the form of a new line before the base setup runs. A master
// without the field, or with NULL in it, leaves the form's value alone.
bool TGridMove::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* move = qobject_cast<TFormMove*>(Form); move && MasterRecord && (Action == actAdd || Action == actMoveIn || Action == actMoveOut)) {
    const TFldRec* exit = MasterRecord->FindField(QStringLiteral("ExitMY"));
    if (exit && !exit->IsNull()) move->eExitMY->SetValue(exit->GetAsDateTime());
  }
  return TGridTools::SetupEditForm(Action, Form);
}

// Handles the three kinds of adding and leaves the rest to the base. A kind whose control is not
// available is refused unless ForcedCommand is set.
bool TGridMove::ExecuteAction(int Action) {
  if (Action != actMoveIn && Action != actMoveOut && Action != actFromExited) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(FindActionControl(Action)) && !ForcedCommand) return false;
  return ExecuteRecordAction(Action);
}

int TGridMove::KeyToAction(int Key, Qt::KeyboardModifiers Shift) {
  const int action = TGridTools::KeyToAction(Key, Shift);
  // "Add" is the kind the add button stands for.
  if (action == actAdd && BtnAdd) return TagAction(ControlTag(BtnAdd));
  return action;
}

// Space toggles the mark only when the FlgNoObor column is the selected one; elsewhere the key
// goes on to the base. Returning true tells the caller that the key has been used up.
bool TGridMove::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Space && UsesNoObor() && Grid && Grid->currentIndex().isValid()) {
    TField* selected = Grid->SelectedField();
    const QString field = selected ? selected->FieldName() : QString();
    if (field.compare(QLatin1String("FlgNoObor"), Qt::CaseInsensitive) == 0) {
      RunCommand([this] { ToggleFlgNoObor(); });
      return true;
    }
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

// Each entry begins with the title and the column, and the column must be one that BuildQuery
// selects, by its alias where it is computed, such as RegName or DbEmpName. Name and card number
// are left out under a card, where they would repeat the same card in every row.
void TGridMove::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("№;MV.DocNum;10") << QStringLiteral("Дата док.;MV.DocDate;10");
  if (UsesNoObor()) List << QStringLiteral("Тип движения;DocType;10") << QStringLiteral("Период док.;MV.DocMY;20");
  List << QStringLiteral("ЦОУ;RegName;10");
  if (MasterKind != 1) List << QStringLiteral("Наименование;MV.Name;50") << QStringLiteral("№ карт.;MV.OfcNum;10");
  List << QStringLiteral("Инв. №;MV.KrInvNum;15") << QStringLiteral("Перв.ст.(Рсх);MV.DbCost;15") << QStringLiteral("Перв.ст.(Прх);MV.KrCost;15")
       << QStringLiteral("Износ (Рсх);MV.DbLoss;15") << QStringLiteral("Износ (Прх);MV.KrLoss;15") << QStringLiteral("Коэф-т;MV.Kft;15")
       << QStringLiteral("Комментарий;MV.DocComm;30") << QStringLiteral("Счет (Рсх);MV.DbAccount;10")
       << QStringLiteral("Счет (Прх);MV.KrAccount;10") << QStringLiteral("МОЛ (Рсх);DbEmpName;15") << QStringLiteral("МОЛ (Прх);KrEmpName;15")
       << QStringLiteral("Экспорт;StorExp;5");
  if (UsesNoObor()) List << QStringLiteral("Не входит в ОВ;FlgNoObor;5");
}

void TGridMove::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // In SQL, joining text with NULL gives NULL, so without COALESCE a missing patronymic would
  // blank the whole name. A line with no employee gives two spaces. arg() replaces each %1, so one
  // alias fills all three places.
  const QString emp = QStringLiteral("COALESCE(%1.family,'') || ' ' || COALESCE(%1.name,'') || ' ' || COALESCE(%1.patronymic,'')");
  QStringList sql{QStringLiteral("SELECT MV.i_Key,MV.FlgDir,MV.MTCode,MV.DocNum,MV.DocDate,MV.DocMY,MV.DocComm,MV.OfcCode,MV.OfcGrp,"),
                  QStringLiteral("MV.OfcNum,MV.BegDate,MV.Name,MV.Kft,MV.DbCost,MV.DbLoss,MV.KrCost,MV.KrInvNum,MV.KrLoss,"),
                  QStringLiteral("MV.DbBudCode,MV.KrBudCode,MV.DbCbc,MV.KrCbc,Doc.Reg,Reg.Name RegName,MV.DbAccount,MV.KrAccount,"),
                  QStringLiteral("MV.KrAccLoss,MV.DbAccLoss,MV.KrEmpCode,MV.KrLosCode,MV.KrSbdCode,")};
  // The flag comes out as a space or "*", not as 0 or 1; ToggleFlgNoObor compares with this same
  // "*".
  if (UsesNoObor()) sql << QStringLiteral("CASE WHEN COALESCE(MV.FlgNoObor,0)=0 THEN ' ' ELSE '*' END FlgNoObor,");
  // The joins are outer ones, so a line stays listed even when its document, type, employee,
  // account or centre is not found. The plan condition belongs in the ON part for the same reason:
  // in WHERE it would drop lines without a matching account.
  sql << emp.arg(QStringLiteral("KrE")) + QStringLiteral(" KrEmpName,") << emp.arg(QStringLiteral("DbE")) + QStringLiteral(" DbEmpName,")
      << QStringLiteral("MT.Name DocType,")
      << QStringLiteral("(SELECT SUM(Stor.KeyCard) FROM StorCard Stor JOIN TblToTbl Lnk ON Lnk.DstID=Stor.KeyCard AND lower(Lnk.DstTbl)='storcard'"
                        " WHERE Lnk.SrcID=MV.i_Key AND lower(Lnk.SrcTbl)='mfmove') StorExp")
      << QStringLiteral("FROM MFMove MV") << QStringLiteral("LEFT OUTER JOIN MfMoveDoc Doc ON Doc.i_key=MV.DocCode")
      << QStringLiteral("LEFT OUTER JOIN reference MT ON MT.type='ДВИЖ ОС' AND MV.MTCode=MT.code")
      << QStringLiteral("LEFT OUTER JOIN employee KrE ON KrE.keyemp=MV.KrEmpCode")
      << QStringLiteral("LEFT OUTER JOIN employee DbE ON DbE.keyemp=MV.DbEmpCode")
      << QStringLiteral("LEFT OUTER JOIN buhplan Deb ON Deb.Path=MV.DbAccount AND ") + PlanIdCondSql(QStringLiteral("Deb.Plan_Id"))
      << QStringLiteral("LEFT OUTER JOIN buhplan Cre ON Cre.Path=MV.KrAccount AND ") + PlanIdCondSql(QStringLiteral("Cre.Plan_Id"))
      << QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Doc.Reg") << where << order;
  qSelect->SQL().Assign(sql);
}

// Under a document or card the master's key alone limits the lines. Only the list without a master
// is held to the current chart of accounts and to the centre filter. ExtraCondition applies in all
// three cases.
void TGridMove::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  if (!ExtraCondition.isEmpty()) AppendAndCond(Text, ExtraCondition);
  if (MasterKind == 2) AppendAndCond(Text, QStringLiteral("MV.DocCode=") + SqlIntLiteral(MasterKeyValue()));
  else if (MasterKind == 1) AppendAndCond(Text, QStringLiteral("MV.OfcCode=") + SqlIntLiteral(MasterKeyValue()));
  else {
    AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Doc.Plan_Id")));
    QString cou;
    CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Doc.Reg"));
    if (!cou.isEmpty()) AppendAndCond(Text, cou);
  }
}

void TGridMove::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("DocMY"))) f->SetDisplayFormat(QStringLiteral("MMM.YYYY"));
  if (TField* f = DataSet->FindField(QStringLiteral("Kft"))) f->SetDisplayFormat(QStringLiteral("0.###"));
}

// Runs after the base and mostly narrows its result: the record buttons are joined by "and", so
// none that the base switched off comes back on. A transfer (FlgDir 2) of an allowed centre can
// keep change and roll-back but loses delete and copy, which are for receipts.
void TGridMove::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  const bool allowed = rows && CouAllowed(RowInt("Reg"));
  for (QAction* a : {BtnChange, BtnCopy, BtnUndo})
    if (a && rows) a->setEnabled(a->isEnabled() && allowed);
  if (BtnDelete && rows) BtnDelete->setEnabled(BtnDelete->isEnabled() && allowed && RowInt("FlgDir") == 1);
  if (BtnCopy && rows) BtnCopy->setEnabled(BtnCopy->isEnabled() && RowInt("FlgDir") == 1);
  BtnMakeProv->setVisible(BtnChange && BtnChange->isVisible() && MasterKind == 2);
  // On an empty list allowed is false, so making entries is off, while the entry list below stays
  // available because its test lets an empty list through.
  BtnMakeProv->setEnabled(allowed);
  BtnPrv->setEnabled(!rows || allowed);
}

// Collects the keys of all rows in grid order by walking the data set. Controls are off meanwhile
// so that the grid does not follow the walk, and the former row is found again before they come
// back on. nMakePrvClick relies on that return, as it reads the current row right afterwards.
QList<int> TGridMove::ListedKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  const Variant current = CurrentKey();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("i_key"))->AsInteger();
  ds->Locate(QStringLiteral("i_key"), current, 0);
  ds->EnableControls();
  return keys;
}

// Makes entries for the marked or for all listed lines by one choice made in the dialog, then
// shows the entries. Needs a master, which supplies the direction and date.
void TGridMove::nMakePrvClick(bool Marked) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid || !MasterRecord) return;
  if (Marked && grid->SelectedRows().Count() == 0) {
    ShowMessage(QStringLiteral("Нет выделенных записей."));
    return;
  }
  const QList<int> keys = Marked ? MarkedRowKeys(grid, ds, QStringLiteral("i_key")) : ListedKeys();
  TFormHboSel dialog;
  // Direction and date come from the document, but the two Cbc values come from the current row,
  // and the single choice made with them is applied to all the keys.
  dialog.Setup(FieldIntOf(MasterRecord, QStringLiteral("FlgDir")), MasterRecord->FieldByName(QStringLiteral("DocDate"))->GetAsDateTime(),
               ds->FieldByName(QStringLiteral("KrCbc"))->AsString().trimmed(), ds->FieldByName(QStringLiteral("DbCbc"))->AsString().trimmed());
  if (dialog.ShowModal() != mrOk) return;
  PostMoveLines(dialog.Choice(), keys);
  BtnPrvClick();
  // The flag is up only while DoDataChanged runs, so that code called from it can tell this change
  // from a change of the lines. The local struct lowers it on leaving the scope, also when an
  // exception passes through.
  FEntriesOnly = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FEntriesOnly};
  DoDataChanged();
}

void TGridMove::BtnPrvClick() {
  QStringList keys;
  for (int k : ListedKeys()) keys << QString::number(k);
  TSomeDocsPorvs list(nullptr);
  // Keys 12 and 15 give "12,15". With no rows the list becomes "-1", because an empty "IN ()" is
  // not valid SQL.
  list.KeyList = keys.isEmpty() ? QStringLiteral("-1") : keys.join(QLatin1Char(','));
  list.NumField = QStringLiteral("DocNum");
  list.DateField = QStringLiteral("DocDate");
  list.SetHTableId(QStringLiteral("MFMove"));
  list.SetSubType(QStringLiteral("gMove"));
  // Entries can be deleted from this list only where the lines themselves may be changed, judged
  // by whether the change button is visible.
  list.SetActions(BtnChange && BtnChange->isVisible() ? MakeActionSet({actDelete, actView}) : MakeActionSet({actView}));
  list.Execute();
}

TSomeDocsPorvs::TSomeDocsPorvs(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("SomeDocsPorvs"));
  setWindowTitle(QStringLiteral("Проводки"));
}

// KeyList goes into the text as it stands, so it must be a non-empty, comma-separated list of
// integer keys, as BtnPrvClick builds it. The table name is compared in lower case.
void TSomeDocsPorvs::GetWhere(QString& Text) {
  // Exactly the listed lines' entries: the window's own filter is not added.
  Text = QStringLiteral("Prv.Table_Id=") + SqlStrLiteral(TableId.toLower()) + QStringLiteral(" AND Prv.Doc_ID IN (") + KeyList + QLatin1Char(')');
}

TGridMfMoveProv_::TGridMfMoveProv_(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridMfMoveProv_")); }

// The budget code for the entries depends on the movement's direction and on both sides' codes;
// MoveBudCode makes the choice.
int TGridMfMoveProv_::GetBudCode() {
  return MoveBudCode(FieldIntOf(MasterRecord, QStringLiteral("FlgDir")), FieldIntOf(MasterRecord, QStringLiteral("KrBudCode")),
                     FieldIntOf(MasterRecord, QStringLiteral("DbBudCode")));
}

void TGridMove::NUndoClick() {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid) return;
  // With nothing marked, the current row is marked first, so the steps below always work from the
  // marks.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const QList<int> keys = MarkedRowKeys(grid, ds, QStringLiteral("i_key"));
  // A single line goes the usual way of a record action, with its checks and form. It is refused
  // only when neither the row's Reg nor the line's centre is the user's own.
  if (keys.size() == 1) {
    if (RowInt("Reg") != OwnCouNo() && LineCentre(keys.first()) != OwnCouNo()) {
      ShowMessage(QStringLiteral("Не ваш ЦОУ"));
      return;
    }
    ExecuteRecordAction(actRollBack);
    return;
  }
  if (!AskYesNo(QStringLiteral("Откатить ") + QString::number(keys.size()) + QStringLiteral(" записей?"), QString(), true)) return;
  // Several lines are rolled back together after one question. The grid is reloaded and its marks
  // dropped only if at least one line was rolled back.
  if (RollBackMarkedLines(keys) > 0) {
    grid->SelectedRows().Clear();
    const Variant key = CurrentKey();
    LocateKey(key);
    Reopen();
    DoDataChanged();
  }
}

// Writes the flag for the marked lines, or for the current one when none is marked. Lines of other
// centres are left out without a message: of three marked lines with one foreign, two UPDATE
// statements are run. If none is left, nothing is run or reloaded.
void TGridMove::SetFlgNoObor(bool On) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid) return;
  QList<int> keys = MarkedRowKeys(grid, ds, QStringLiteral("i_key"));
  if (keys.isEmpty()) keys << RowInt("i_key");
  QStringList lines;
  for (int key : keys)
    if (LineCentre(key) == OwnCouNo())
      lines << QStringLiteral("UPDATE MFMove SET\r\nFlgNoObor=") + QString::number(On ? 1 : 0) + QStringLiteral("\r\nWHERE i_key=") +
                   SqlIntLiteral(key) + QLatin1Char(';');
  if (lines.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, lines);
  DoDataChanged();
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

// Flips the flag of the current line only. It comes from the keyboard, past any button, so it
// checks by itself that changing is allowed and that the line belongs to the user's own centre.
void TGridMove::ToggleFlgNoObor() {
  if (!BtnChange || !BtnChange->isVisible() || !BtnChange->isEnabled()) return;
  if (RowInt("Reg") != OwnCouNo()) {
    ShowMessage(QStringLiteral("Не ваш ЦОУ"));
    return;
  }
  TDataSet* ds = GetDataSet();
  // A shown space trims to an empty text, which differs from "*", so 1 is written; a shown "*"
  // makes on false and writes 0.
  const bool on = ds->FieldByName(QStringLiteral("FlgNoObor"))->AsString().trimmed() != QLatin1String("*");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE MFMove SET FlgNoObor=") + QString::number(on ? 1 : 0) + QStringLiteral(" WHERE i_key=") +
                 SqlIntLiteral(RowInt("i_key"))});
  DoDataChanged();
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

// Makes several new cards from one receipt line, reusing the current record for each copy. The
// source card's key is taken before the loop, because the record changes as copies are made.
void TGridMove::CopyCards() {
  TFldsRec* rec = DataRec;
  auto* line = dynamic_cast<TTableRec*>(rec);
  if (!line || !MasterRecord) return;
  QString text = QStringLiteral("1");
  if (!GridWindowHooks::InputQuery || !GridWindowHooks::InputQuery(QStringLiteral("Введите количество копий"), QString(), text)) return;
  // Text that is not a number converts to 0, and max then raises 0 or a negative count to 1, so an
  // accepted prompt leads to at least one attempt.
  const int copies = std::max(1, text.trimmed().toInt());
  const int source = FieldIntOf(line, QStringLiteral("OfcCode"));
  int n = FieldIntOf(line, QStringLiteral("OfcNum"));
  TMfSection* section = SectionAssets();
  int last = 0;
  for (int i = 0; i < copies; ++i) {
    // Numbers run on from the source card: with OfcNum 120 and three copies the attempts use 121,
    // 122 and 123.
    line->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(++n);
    if (section && section->BillDefaultInt(QStringLiteral("InvAutoInc")) != 0) {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      // A result of 0 leaves the inventory number as it was in the record.
      if (const int inv = NextInventoryNumber(&q, OwnCouNo())) line->FieldByName(QStringLiteral("KrInvNum"))->SetAsString(QString::number(inv));
    }
    TMFCardRec card;
    // The first failure ends the loop. Copies made before it stay, and last holds the key of the
    // latest of them, so the grid still reloads and goes to it; if the very first fails, last is 0
    // and nothing is reloaded.
    if (!CopyReceiptLine(*line, card, source, FieldTextOf(MasterRecord, QStringLiteral("Place")),
                         FieldTextOf(MasterRecord, QStringLiteral("Plan_Id"))))
      break;
    last = FieldIntOf(line, QStringLiteral("i_key"));
  }
  if (last == 0) return;
  LocateKey(Variant(last));
  Reopen();
  DoDataChanged();
}

void TGridMove::nGridStyleClick() {
  if (GridStyleMoves) GridStyleMoves->Edit();
  // The rows themselves have not changed, so a repaint is enough to show the new styles without
  // running the query again.
  Grid->viewport()->update();
}

// Connects this grid to the card window's movement page and to the main window's commands through
// hooks, so it has to run before those windows use them.
void InstallMoveWindows() {
  AssetsCardHooks::MovePageClass = [] { return TFormClass::Of<TGridMove>(); };
  AssetsMainHooks::OpenMove = [](TFormMain* Main) { Main->OpenList<TGridMove>(); };
  AssetsMainHooks::OpenMoveDoc = [](TFormMain* Main) { Main->OpenList<TGridMoveDoc>(); };
  InstallCardFileUtilities();
}

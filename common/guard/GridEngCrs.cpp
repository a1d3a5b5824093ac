/*
 * Lists and edits the rows of EngCross, each holding a call sign, a key and the line and station
 * positions that belong to them. TgridEngCrs sends a change or delete to the single-row form, or
 * handles it itself for all keys when two or more rows are marked. TformCrsChg and TformEngCrsAdd
 * merely collect values in a temporary record; the grid writes to the table after they close with
 * OK. OpenKeyCrossing is the way in for callers that know the call sign and key but not the row,
 * and it chooses between the form and a filtered list by the number of matches.
 */
#include "GridEngCrs.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngCross.h"
#include "EngFormControls.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "EngRights.h"
#include "EngSrb.h"
#include "GridCrsHst.h"
#include "NomOps.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Name, const char* Field, int Number) {
  auto* e = NewFldRefLookup(Parent, QLatin1String(Name), QLatin1String(Field), 70, 160);
  e->SetSysNo(Number);
  return e;
}

// The linear or station block: pair (when With), row, frame and rack.
QWidget* PairBlock(TChildFormAvto* Form, const char* Title, const char* Prefix, bool WithPair, TFldEdit** Pair, TFldEdit** RowEdit,
                   TFldEdit** Frame, TAmbFldRefLookup** Rack) {
  // The box is made on the form, but adding it to the layout of the main panel reparents it there,
  // so disabling that panel disables these edits too.
  auto* box = new QGroupBox(U(Title), Form);
  auto* l = new QVBoxLayout(box);
  const QString p = QLatin1String(Prefix);
  // Control and field names are built from the prefix: S gives the edits eSRow, eSFrame and
  // eSPCode on the fields SRow, SFrame and SPCode. The pair is spelled separately because its L
  // form starts with a small letter, lPair.
  const QByteArray pair = (p == QLatin1String("L") ? QByteArray("lPair") : QByteArray("SPair"));
  const QByteArray row = (p + QStringLiteral("Row")).toLatin1(), frame = (p + QStringLiteral("Frame")).toLatin1(),
                   rack = (p + QStringLiteral("PCode")).toLatin1();
  QWidget* pairEdit = nullptr;
  // Without a pair edit *Pair is not written, so the caller must not read it unless it set the
  // pointer itself.
  if (WithPair) {
    *Pair = EngFieldEdit(box, ("e" + pair).constData(), pair.constData(), 70);
    pairEdit = *Pair;
  }
  *RowEdit = EngFieldEdit(box, ("e" + row).constData(), row.constData(), 50);
  *Frame = EngFieldEdit(box, ("e" + frame).constData(), frame.constData(), 70);
  *Rack = Lookup(box, ("e" + rack).constData(), rack.constData(), kRackRef);
  if (pairEdit) l->addWidget(EngControlRow(box, ("p" + pair).constData(), {{"Пара", pairEdit}, {"Ряд", *RowEdit}, {"Рамка", *Frame}}));
  else l->addWidget(EngControlRow(box, ("p" + row).constData(), {{"Ряд", *RowEdit}, {"Рамка", *Frame}}));
  l->addWidget(EngControlRow(box, ("p" + rack).constData(), {{"Стойка", *Rack}}));
  return box;
}

int IntOf(const TFldsRec* Rec, const char* Name) { return FieldIntOf(Rec, QLatin1String(Name)); }

// A crossing window of several keys at once, named Name: "Кроссировка", fitted to its buttons,
// writing no record itself; its controls go into the column of Main.
QVBoxLayout* StartCrossForm(TChildFormAvto* Form, const char* Name, QWidget*& Main) {
  Form->setObjectName(QLatin1String(Name));
  Form->DesignCaption = U("Кроссировка");
  Form->FitToButtons = true;
  // Pressing OK in such a window just leaves the values in the record; the calling grid method has
  // to do the writing.
  Form->WritesRecord = false;
  Main = new QWidget(Form);
  auto* l = new QVBoxLayout(Main);
  l->setContentsMargins(0, 0, 0, 0);
  return l;
}

}  // namespace

// ---- TformEngCrs ----

TformEngCrs::TformEngCrs(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formEngCrs"));
  DesignCaption = U("Кроссировка");
  FitToButtons = true;
  pMain = new QWidget(this);
  pMain->setObjectName(QStringLiteral("pMain"));
  auto* l = new QVBoxLayout(pMain);
  l->setContentsMargins(0, 0, 0, 0);
  eFlgErr = new TFldCheckBox(pMain);
  eFlgErr->setObjectName(QStringLiteral("eFlgErr"));
  eFlgErr->setText(U("Неисправен"));
  eFlgErr->SetFieldName(QStringLiteral("FlgErr"));
  eFlgRez = new TFldCheckBox(pMain);
  eFlgRez->setObjectName(QStringLiteral("eFlgRez"));
  eFlgRez->setText(U("Зарезервирован"));
  eFlgRez->SetFieldName(QStringLiteral("FlgRez"));
  l->addWidget(EngControlRow(pMain, "pFlags", {{"", eFlgErr}, {"", eFlgRez}}));
  eAtsCode = Lookup(pMain, "eAtsCode", "AtsCode", kAtsRef);
  l->addWidget(EngControlRow(pMain, "pAts", {{"АТС", eAtsCode}}));
  eAprCode = Lookup(pMain, "eAprCode", "AprCode", kDeviceNomRef);
  l->addWidget(EngControlRow(pMain, "pApr", {{"Оконечное устр.", eAprCode}}));
  ePswCode = Lookup(pMain, "ePswCode", "PswCode", kCallSignRef);
  eClue = EngFieldEdit(pMain, "eClue", "Clue", 70);
  l->addWidget(EngControlRow(pMain, "pPsw", {{"Позывной", ePswCode}, {"Ключ", eClue}}));
  l->addWidget(PairBlock(this, "Линейная:", "L", true, &elPair, &eLRow, &eLFrame, &eLPCode));
  l->addWidget(PairBlock(this, "Станционная:", "S", true, &eSPair, &eSRow, &eSFrame, &eSPCode));
  eComm = EngFieldEdit(pMain, "eComm", "comm", 0);
  l->addWidget(EngControlRow(pMain, "pComm", {{"Комментарий", eComm}}));
  AddControl(pMain, 1);
  resize(560, 380);
}

// The mode is tested after the base call. Disabling the one panel locks the edits for delete and
// view while the form's own buttons, which lie outside it, stay usable.
void TformEngCrs::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  pMain->setEnabled(Mode != actDelete && Mode != actView);
}

// Refuses a second row with the same call sign and key. Rows without a call sign are not compared,
// and neither are modes that add or change nothing.
bool TformEngCrs::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = GetRecord();
  const int psw = IntOf(rec, "PswCode");
  if (!rec || psw == 0 || !(Mode == actAdd || Mode == actChange || Mode == actCopy)) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // In change mode the row's own CrsKey is passed along, otherwise saving row 5 with its call sign
  // and key untouched would collide with row 5 itself. Add and copy pass 0, since their row does
  // not exist yet.
  if (!CrossKeyExists(&q, psw, IntOf(rec, "Clue"), Mode == actChange ? IntOf(rec, "CrsKey") : 0)) return true;
  ShowMessage(U("Такой ключ есть!"));
  return false;
}

// ---- TformCrsChg ----

TformCrsChg::TformCrsChg(QWidget* Parent) : TChildFormAvto(Parent) {
  QWidget* main = nullptr;
  QVBoxLayout* l = StartCrossForm(this, "formCrsChg", main);
  // Builds one group of three choices and ties it to Field. The lambda below keeps the Field
  // pointer, not a copy of the text, so callers have to pass string literals or other text that
  // outlives the form.
  const auto radios = [&](const char* Name, const char* Field, std::initializer_list<const char*> Texts) {
    auto* box = new QGroupBox(main);
    box->setObjectName(QLatin1String(Name));
    auto* bl = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(Name));
    int i = 0;
    for (const char* t : Texts) {
      auto* b = new QRadioButton(U(t), box);
      b->setObjectName(QLatin1String(Name) + QString::number(i));
      bl->addWidget(b);
      group->addButton(b, i++);
    }
    // Checking the first button from code does not emit idClicked, so the record field keeps its
    // cleared value until the user clicks.
    group->button(0)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this, Field](int Index) {
      // The index of the button goes into the record: 0 leave alone, 1 clear, 2 set. A click on
      // the third choice of pErr stores 2 in FlgErr, so these values must not be written to the
      // table as they stand.
      if (TFldsRec* rec = GetRecord()) SetFieldOf(rec, QLatin1String(Field), Variant(Index));
    });
    l->addWidget(box);
    return group;
  };
  pErr = radios("pErr", "FlgErr", {"Не изменять", "Исправный", "Неисправный"});
  pRez = radios("pRez", "FlgRez", {"Не изменять", "Не зарезервированный", "Зарезервированный"});
  auto* ats = Lookup(main, "eAtsCode", "AtsCode", kAtsRef);
  l->addWidget(EngControlRow(main, "pAts", {{"АТС", ats}}));
  auto* apr = Lookup(main, "eAprCode", "AprCode", kDeviceNomRef);
  l->addWidget(EngControlRow(main, "pApr", {{"Оконечное устр.", apr}}));
  // These pointers just satisfy the out parameters, and the second block overwrites those of the
  // first; the edits themselves belong to their parent widgets.
  TFldEdit *pair, *row, *frame;
  TAmbFldRefLookup* rack;
  l->addWidget(PairBlock(this, "Линейная:", "L", true, &pair, &row, &frame, &rack));
  l->addWidget(PairBlock(this, "Станционная:", "S", true, &pair, &row, &frame, &rack));
  l->addWidget(EngControlRow(main, "pComm", {{"Комментарий", EngFieldEdit(main, "eComm", "comm", 0)}}));
  AddControl(main, 1);
}

// ---- TformEngCrsAdd ----

TformEngCrsAdd::TformEngCrsAdd(QWidget* Parent) : TChildFormAvto(Parent) {
  QWidget* main = nullptr;
  QVBoxLayout* l = StartCrossForm(this, "formEngCrsAdd", main);
  eClueBeg = EngFieldEdit(main, "eClueBeg", "ClueBeg", 70);
  eClueEnd = EngFieldEdit(main, "eClueEnd", "ClueEnd", 70);
  l->addWidget(EngControlRow(main, "pClue", {{"Ключи", eClueBeg}, {"-", eClueEnd}}));
  l->addWidget(EngControlRow(main, "pComm", {{"Комментарий", EngFieldEdit(main, "eComm", "Comm", 0)}}));
  l->addWidget(EngControlRow(main, "pPsw", {{"Позывной", Lookup(main, "ePswCode", "PswCode", kCallSignRef)}}));
  l->addWidget(EngControlRow(main, "pApr", {{"Окон.устр.", Lookup(main, "eAprCode", "AprCode", kDeviceNomRef)}}));
  l->addWidget(EngControlRow(main, "pAts", {{"АТС", Lookup(main, "eAtsCode", "AtsCode", kAtsRef)}}));
  // Stays null, because both blocks are built without a pair edit.
  TFldEdit *pair = nullptr, *row, *frame;
  TAmbFldRefLookup* rack;
  l->addWidget(PairBlock(this, "Линейная пара:", "L", false, &pair, &row, &frame, &rack));
  l->addWidget(PairBlock(this, "Станционная пара:", "S", false, &pair, &row, &frame, &rack));
  AddControl(main, 1);
}

// Checks the range before anything is added. Equal bounds are allowed and mean a single key: 10 to
// 10 passes, 11 to 10 is refused.
bool TformEngCrsAdd::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = GetRecord();
  const int beg = IntOf(rec, "ClueBeg"), end = IntOf(rec, "ClueEnd");
  if (beg > end) {
    ShowMessage(U("Плохой промежуток ключей!"));
    return false;
  }
  if (Mode != actAdd) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // One occupied key anywhere between the bounds under this call sign refuses the whole range, so
  // the user has to choose another one.
  if (CrossRangeHasKey(&q, IntOf(rec, "PswCode"), beg, end)) {
    ShowMessage(U("Есть ключ в промежутке!"));
    return false;
  }
  return true;
}

// ---- TgridEngCrs ----

TgridEngCrs::TgridEngCrs(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("gridEngCrs"));
  setWindowTitle(U("Кроссировка"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("EngCross");
  KeyFields = QStringLiteral("CrsKey");
  EditFormClass = TFormClass::Of<TformEngCrs>();
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("Crs.PswCode, Crs.Clue");
  // Must come before the cast in the next statement, which assumes a TDBFlt.
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = U("Фильтр (") + windowTitle() + QLatin1Char(')');
  // Evaluated anew at each call, so every filter is put after those already created.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  // The two filters kept in members are those FilterKey sets from code. The table alias is part of
  // the field name here and the prefix is empty.
  FltClue = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Crs.Clue"), QString(), U("Ключ"),
                           QStringLiteral("FltClue"), atEnd());
  FltPswCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltPswCode"), U("Позывной"), QString(), QStringLiteral("Crs.PswCode"),
                            kCallSignRef, false);
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltAprCode"), U("Оконечн.устройство"), QString(), QStringLiteral("Crs.AprCode"),
               kDeviceNomRef, false);
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltAtsCode"), U("АТС"), QString(), QStringLiteral("Crs.AtsCode"), kAtsRef, false);
  CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Crs.FlgErr"), QString(), U("Неисправные"),
                 QStringLiteral("FltFlgErr"), atEnd());
  CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Crs.FlgRez"), QString(), U("Зарезервированные"),
                 QStringLiteral("FltFlgRez"), atEnd());
  nUtil = AddMenu("nUtil", U("Утилиты"), 0);
  nAddTmp = AddMenuItem(nUtil, "nAddTmp", U("Добавление по шаблону"), 0);
  connect(nAddTmp, &QAction::triggered, this, [this] { RunCommand([this] { nAddTmpClick(); }); });
  ngCrsHst = AddMenuItem(nUtil, "ngCrsHst", U("История ключа"), 0);
  connect(ngCrsHst, &QAction::triggered, this, [this] { RunCommand([this] { ngCrsHstClick(); }); });
  BtnSrb = AddButton("BtnSrb", U("Сработки"), U("Ложные сработки"), 0);
  connect(BtnSrb, &QAction::triggered, this, [this] { RunCommand([this] { BtnSrbClick(); }); });
  // Declared once and kept for the life of the grid; nAddTmpClick clears its values before each
  // use.
  Template = std::make_unique<TTableRec>();
  Template->SetDatabaseName(CurrentDatabaseName());
  DeclareCrossTemplate(*Template);
  // Shows the state of a row by its font: struck out when FlgErr is set, italic when FlgRez is,
  // both together when both are. The font is a copy, so the grid's own font stays as it is.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    // Captures by reference, which is valid only while the outer handler is still running; the
    // callback must not be stored for later.
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      QFont f = G->font();
      f.setStrikeOut(Rec.FieldByName(QStringLiteral("FlgErr"))->AsInteger() != 0);
      f.setItalic(Rec.FieldByName(QStringLiteral("FlgRez"))->AsInteger() != 0);
      const bool selected = (S & (gdSelected | gdFocused)) != 0;
      const QPalette& pal = G->palette();
      G->DrawCellStyled(P, {Col, Row}, R, pal.color(selected ? QPalette::Highlight : QPalette::Base),
                        pal.color(selected ? QPalette::HighlightedText : QPalette::Text), f);
    });
  };
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  CollectActions();
  resize(900, 420);
}

TgridEngCrs::~TgridEngCrs() = default;

TFldsRec* TgridEngCrs::CreateRecord() { return new TEngCrsRec(qSelect->DatabaseName()); }

void TgridEngCrs::GetColumns(QStringList& List) {
  List.clear();
  List << U("Ключ;Crs.Clue;3") << U("Позывной;PswName;10") << U("ЛПара;Crs.LPair;4") << U("ЛРяд;Crs.LRow;3") << U("ЛРамка;Crs.LFrame;3")
       << U("ЛСтойка;LPName;10") << U("СПара;Crs.SPair;4") << U("СРяд;Crs.SRow;3") << U("СРамка;Crs.SFrame;3") << U("ССтойка;LsName;10")
       << U("Оконечн.устройство;AprName;10") << U("АТС;AtsName;10") << U("Комментарий;Crs.Comm;10");
}

// The outer joins keep a crossing whose call sign, rack, device or exchange is empty or no longer
// found; its name is then null. FlgErr and FlgRez have to stay in the list for the cell drawing,
// and PswCode, Clue and PswName for the history and trigger commands.
void TgridEngCrs::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Crs.CrsKey, Crs.PswCode, Crs.Clue, Crs.LPair, Crs.LRow, Crs.LFrame, Crs.LPCode, Crs.SPair, Crs.SFrame, Crs.SRow,"
                      " Crs.SPCode, Crs.FlgErr, Crs.FlgRez, Crs.AprCode, Crs.AtsCode, Crs.Comm, Psw.Name AS PswName, LP.Name AS LpName,"
                      " LS.Name AS LsName, Apr.Name AS AprName, Ats.Name AS AtsName"),
       QStringLiteral("FROM EngCross Crs LEFT OUTER JOIN Reference Psw ON Psw.code=Crs.PswCode"
                      " LEFT OUTER JOIN Nomenclature Apr ON Apr.KeyNom=Crs.AprCode LEFT OUTER JOIN Reference Ats ON Ats.code=Crs.AtsCode"
                      " LEFT OUTER JOIN Reference LP ON LP.code=Crs.LPCode LEFT OUTER JOIN Reference LS ON LS.code=Crs.SPCode"),
       where, order});
}

// Narrows the list to one call sign and key by setting the ordinary filters, which the user can
// still see and change. The caption of the call sign is its number, as no name is looked up here.
void TgridEngCrs::FilterKey(int PswCode, int Clue) {
  if (auto* psw = qobject_cast<TFltSelect*>(FltPswCode)) {
    psw->SetValueWithText(Variant(PswCode), QString::number(PswCode));
    psw->SetIsOn(true);
  }
  if (auto* clue = qobject_cast<TFltNumeric*>(FltClue)) {
    // The filter works on a range, so one key is given as equal bounds: key 15 becomes 15 to 15,
    // with both bounds switched on.
    clue->SetMinValue(Clue);
    clue->SetMaxValue(Clue);
    clue->SetMinOn(true);
    clue->SetMaxOn(true);
    clue->SetIsOn(true);
  }
  // The conditions are already set, so the filter window need not come up before the list.
  AskFilter = false;
}

bool TgridEngCrs::ExecuteAction(int Action) {
  if (Action == actChange || Action == actDelete) {
    // Keys are collected only when more than one row is marked; with fewer than two keys the base
    // class handles the current row in the usual form.
    const QList<int> keys = MarkedCount() > 1 ? MarkedRowKeys(DataGrid(), GetDataSet(), QStringLiteral("CrsKey")) : QList<int>();
    if (keys.size() >= 2) {
      if (Action == actChange) return ChangeMarked(keys);
      if (!AskYesNo(U("Удалить ") + QString::number(keys.size()) + U(" записей?"), windowTitle(), false)) return false;
      TAmbQuery q;
      q.SetDatabaseName(qSelect->DatabaseName());
      DeleteCrossRows(&q, keys);
      // The current row may be among the deleted ones, so the list is simply reopened, whereas
      // ChangeMarked returns to its row.
      Reopen();
      return true;
    }
  }
  return TGridTools::ExecuteAction(Action);
}

// Writes the same values into all rows of Keys. The record is a scratch one with no table row
// behind it, and it is declared before the form, so the form that points to it is destroyed first.
bool TgridEngCrs::ChangeMarked(const QList<int>& Keys) {
  TTableRec rec;
  rec.SetDatabaseName(qSelect->DatabaseName());
  rec.DeclareFields({"comm VARCHAR(90)", "LPair INT", "LRow VARCHAR(2)", "LFrame INT", "LPCode INT", "SPair INT", "SRow VARCHAR(2)",
                     "SFrame INT", "SPCode INT", "AtsCode INT", "AprCode INT", "FlgErr INT", "FlgRez INT"});
  rec.ClearValues();
  std::unique_ptr<TformCrsChg> form(TChildFormAvto::CreateForRecord<TformCrsChg>(this, actChange, &rec));
  if (form->ShowModal() != mrOk) return false;
  // Turns what the user filled in into the assignment list of the update; an empty list means that
  // no field was to change, and the update must not run with it.
  const QString set = CrossChangeList(rec);
  if (set.isEmpty()) {
    ShowMessage(U("Нечего менять!"));
    return false;
  }
  if (!AskYesNo(U("Изменить ") + QString::number(Keys.size()) + U(" записей?"), windowTitle(), false)) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  UpdateCrossRows(&q, set, Keys);
  ReopenAtCurrentRow();
  return true;
}

bool TgridEngCrs::nAddTmpClick() {
  // Otherwise the range entered last time would be offered again, and after a successful run its
  // keys are taken.
  Template->ClearValues();
  std::unique_ptr<TformEngCrsAdd> form(TChildFormAvto::CreateForRecord<TformEngCrsAdd>(this, actAdd, Template.get()));
  if (form->ShowModal() != mrOk) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Adds the rows of the whole range and returns a key to position on; 0 is treated as failure,
  // both for the search below and in the result.
  const int key = AddCrossRange(&q, *Template);
  SetFieldOf(Template.get(), QStringLiteral("CrsKey"), Variant(key));
  Reopen();
  // The search has to follow Reopen, because the new rows are not in the data set before it. They
  // may also be hidden by the current filter, in which case the position just does not move.
  if (key && GetDataSet()->Active()) GetDataSet()->Locate(QStringLiteral("CrsKey"), Variant(key), 0);
  return key != 0;
}

// The triggers button is hidden from users without the right, and merely greyed out for the others
// while the list has no row to take the key from.
void TgridEngCrs::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool rows = IsDataSetActive() && GetRecordCount() > 0;
  BtnSrb->setVisible(EngRightsInstance()->FalseAlarmsAbove(0));
  BtnSrb->setEnabled(rows);
  ngCrsHst->setEnabled(rows);
}

void TgridEngCrs::ngCrsHstClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // Created at the first use and then reused; the grid is its parent and deletes it. The dialog
  // flag makes it a window of its own instead of a child drawn inside the grid.
  if (!FHistory) {
    FHistory = new TgridCrsHst(this);
    FHistory->setWindowFlag(Qt::Dialog);
  }
  // Set on every call, since the window still holds the key of the previous one.
  FHistory->SetKey(ds->FieldByName(QStringLiteral("Clue"))->AsInteger(), ds->FieldByName(QStringLiteral("PswCode"))->AsInteger(),
                   ds->FieldByName(QStringLiteral("PswName"))->AsString());
  FHistory->SetActions(MakeActionSet({actSort}));
  FHistory->AskFilter = false;
  FHistory->Execute();
}

void TgridEngCrs::BtnSrbClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  ShowAlarmTriggers(0, ds->FieldByName(QStringLiteral("Clue"))->AsInteger(), 0, 0, ds->FieldByName(QStringLiteral("PswCode"))->AsInteger(), this);
}

// Opens the crossing of a call sign and key for Action. Adding skips the search, as no row needs
// to exist. The result is true after OK in the form, but after the list it is true whatever the
// user did there.
bool OpenKeyCrossing(int PswCode, int Clue, int Action, QWidget* Parent) {
  int count = 0, key = 0;
  if (Action != actAdd) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // An aggregate without GROUP BY returns exactly one row, so the fields can be read without a
    // test. COALESCE turns the null maximum of no rows into 0, and with a count of 1 the maximum
    // is the key of that single row.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT count(*), COALESCE(max(CrsKey),0) FROM EngCross WHERE PswCode=") + SqlIntLiteral(PswCode) +
                   QStringLiteral(" AND Clue=") + SqlIntLiteral(Clue)});
    count = q.Fields(0)->AsInteger();
    key = q.Fields(1)->AsInteger();
    q.Close();
    if (count == 0) {
      ShowMessage(U("Нет кроссировки!"));
      return false;
    }
  }
  // Several rows share the key, so the user picks one from a list that permits nothing but the
  // requested action.
  if (count > 1) {
    TgridEngCrs list(Parent);
    list.setWindowFlag(Qt::Dialog);
    list.FilterKey(PswCode, Clue);
    list.SetActions(MakeActionSet({Action}));
    list.ShowModal();
    return true;
  }
  TEngCrsRec rec;
  if (Action != actAdd && !rec.ReadByKey(Variant(key))) return false;
  // The copy takes over all values of the row read, but must not keep its key, which would still
  // name the original row.
  if (Action == actCopy) SetFieldOf(&rec, QStringLiteral("CrsKey"), Variant(0));
  std::unique_ptr<TformEngCrs> form(TChildFormAvto::CreateForRecord<TformEngCrs>(Parent, Action, &rec));
  return form->ShowModal() == mrOk;
}

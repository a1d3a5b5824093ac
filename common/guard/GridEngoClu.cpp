/*
 * Manages the keys of guarded objects: the record, its edit window, and a list that works
 * standalone, as the page of an object or frontier, or as a search for duplicates. The list does
 * not read the key table directly: PrepareQuery first fills a temporary table with the chosen keys
 * and their states, then opens the select that BuildQuery joins to it. The mode decides how
 * FillStatements chooses those keys. Actions go through ExecuteAction and OpenKey, which run the
 * window on a record and then reopen the list at that key. The window in turn opens the same list
 * class to show duplicates, and a list of free keys to choose from.
 */
#include "GridEngoClu.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngFormControls.h"
#include "EngObjSql.h"
#include "EngRights.h"
#include "EngSrb.h"
#include "EngStates.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "Firm.h"
#include "GridCluMns.h"
#include "GridCrsEmpty.h"
#include "GridEngCrs.h"
#include "GridEngObj.h"
#include "HstOper.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "StrUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// The fill statements, the select and the cleanup all refer to the table by this name. A temporary
// table belongs to its database session, so a second CREATE in the same session fails while the
// first table exists.
const QString kTmp = QStringLiteral("tmp_TempClu");

QString U(const char* S) { return QString::fromUtf8(S); }


}  // namespace

// ---- TEngObjCluRec ----

TEngObjCluRec::TEngObjCluRec(const QString& DatabaseName) {
  // An empty name falls back to the current database, so a record can be created without naming
  // one.
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("EngObjClu"));
  Reopen();
  SetPrimaryFields(QStringLiteral("CluKey"));
}

// Uses the key as it was saved, and the current field value only if no saved one exists, so an
// edited key field cannot redirect the deletion to another row. With no key at all the base class
// handles the call.
bool TEngObjCluRec::Delete() {
  const TFldRec* saved = FldsSav()->FindField(QStringLiteral("CluKey"));
  const int key = saved && !saved->IsNull() ? saved->GetAsInteger() : FieldIntOf(*this, QStringLiteral("CluKey"));
  if (key == 0) return TDblKeyRec::Delete();
  // A key that goes leaves no guard-kind links pointing at it.
  return RunRecordBatch(*this, {QStringLiteral("DELETE FROM EngObjCluMns WHERE EngCluCode=") + SqlIntLiteral(key) + QLatin1Char(';'),
                                QStringLiteral("DELETE FROM EngObjClu WHERE CluKey=") + SqlIntLiteral(key) + QLatin1Char(';')});
}

// Returns the statements that create and fill the key table; they must run in this order in one
// session. KeySelect has to yield the key and its object, in that order. Example: a key has state
// rows on day 1 (HstKey 10) and day 5 (HstKeys 12 and 15). Without a state date row 15 gives the
// state; with day 3 as the date it is row 10. A key without a matching row keeps an empty Stat,
// hDate and hKey.
QStringList KeyStateStatements(const QString& KeySelect, TDateTime StateDate, const QString& States, bool FilterStates) {
  const QString dateCond = StateDate.IsZero() ? QString() : QStringLiteral(" AND h.HstDate <= ") + SqlDateLiteral(StateDate);
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + kTmp + QStringLiteral(" (CluKey INT, ObjCode INT, Stat INT, hDate TIMESTAMP(0), hKey INT);"),
      QStringLiteral("CREATE INDEX ON ") + kTmp + QStringLiteral(" (CluKey);"),
      QStringLiteral("CREATE INDEX ON ") + kTmp + QStringLiteral(" (hKey, hDate);"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (CluKey, ObjCode) ") + KeySelect + QLatin1Char(';'),
      // The state of a key: its latest row by date, on that date the highest key.
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET hDate=s.HstDate, hKey=s.HstKey, Stat=s.CluStat FROM (SELECT DISTINCT ON (h.CluCode) h.CluCode, h.HstDate,"
                         " h.HstKey, h.CluStat FROM EngHst h WHERE h.CluCode IN (SELECT CluKey FROM ") +
          kTmp + QLatin1Char(')') + dateCond + QStringLiteral(" ORDER BY h.CluCode, h.HstDate DESC, h.HstKey DESC) s WHERE s.CluCode=t.CluKey;")};
  // Keys without any state survive this filter. With States "16,32" the rows in states 0 and 48
  // are deleted; with an empty States each row that has a state goes and just the stateless ones
  // remain. The text enters the SQL as it is, so it must be a comma-separated list of numbers.
  if (FilterStates) {
    sql << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE Stat IS NOT NULL") +
               (States.isEmpty() ? QString() : QStringLiteral(" AND Stat NOT IN (") + States + QLatin1Char(')')) + QLatin1Char(';');
  }
  return sql;
}

// ---- TFormEngoClu ----

TFormEngoClu::TFormEngoClu(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormEngoClu"));
  DesignCaption = U("Ключ");
  SetRecordTitle(U("Ключ"));
  pMain = new QWidget(this);
  pMain->setObjectName(QStringLiteral("pMain"));
  auto* l = new QVBoxLayout(pMain);
  l->setContentsMargins(0, 0, 0, 0);
  cbFrn = new QComboBox(pMain);
  cbFrn->setObjectName(QStringLiteral("cbFrn"));
  cbFrn->setMinimumWidth(360);
  l->addWidget(EngControlRow(pMain, "pFrn", {{"Рубеж", cbFrn}}));
  ePswCode = NewFldRefLookup(pMain, QStringLiteral("ePswCode"), QStringLiteral("Pswcode"), 70, 160);
  ePswCode->SetSysNo(kCallSignRef);
  eClue = EngFieldEdit(pMain, "eClue", "Clue", 70);
  BtnTest = new QPushButton(U("Дубли"), pMain);
  BtnTest->setObjectName(QStringLiteral("BtnTest"));
  BtnTest->setToolTip(U("Список ключей с той же комбинацией ключа и позывного"));
  btnEmpty = new QPushButton(U("Свободные"), pMain);
  btnEmpty->setObjectName(QStringLiteral("btnEmpty"));
  btnEmpty->setToolTip(U("Выбор из свободных ключей"));
  l->addWidget(EngControlRow(pMain, "pPsw", {{"Позывной", ePswCode}}));
  l->addWidget(EngControlRow(pMain, "pClue", {{"Ключ", eClue}, {"", BtnTest}, {"", btnEmpty}}));
  eTieCode = new TFldCheckBox(pMain);
  eTieCode->setObjectName(QStringLiteral("eTieCode"));
  eTieCode->setText(U("Радиосвязь"));
  eTieCode->SetFieldName(QStringLiteral("TieCode"));
  ePhone = EngFieldEdit(pMain, "ePhone", "Phone", 160);
  l->addWidget(EngControlRow(pMain, "pPhone", {{"Телефон", ePhone}, {"", eTieCode}}));
  ePost = EngFieldEdit(pMain, "ePost", "Post", 0);
  l->addWidget(EngControlRow(pMain, "pPost", {{"Шкаф.данные", ePost}}));
  eComm = EngFieldEdit(pMain, "eComm", "comm", 0);
  l->addWidget(EngControlRow(pMain, "pComm", {{"Комментарий", eComm}}));
  AddControl(pMain);
  eBegDate = EngDateEdit(this, "eBegDate", "BegDate");
  eEndDate = EngDateEdit(this, "eEndDate", "EndDate");
  pDate = EngControlRow(this, "pDate", {{"Установлен", eBegDate}});
  // The removal date is kept by the state operations; its editor never shows.
  pEnd = EngControlRow(this, "pEnd", {{"Ключ снят", eEndDate}});
  // The children are hidden one by one because ApplyModeToControls shows pEnd itself again; in Qt
  // a child that was hidden explicitly stays hidden when its parent is shown.
  for (QWidget* w : pEnd->findChildren<QWidget*>()) w->setVisible(false);
  AddControl(pDate);
  AddControl(pEnd);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The page's pointer is kept so that the page methods below can recognise it by widget and do
  // not depend on its position.
  PageMns = Pages->AddPage(U("Виды охраны"), QStringLiteral("PageMns"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // This signal also fires when code changes the box, which is why FillFrontiers raises FFilling
  // while it works.
  connect(cbFrn, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int Index) { FrontierChosen(Index); });
  connect(BtnTest, &QPushButton::clicked, this, [this] { ShowDoubles(); });
  connect(btnEmpty, &QPushButton::clicked, this, [this] { ChooseFreeKey(); });
  resize(620, 440);
}

TFormEngoClu::~TFormEngoClu() = default;

// Adding a key is titled as its installation; the other modes keep the base class's names.
void TFormEngoClu::GetModeName(QString& Text) {
  if (Mode == actAdd) Text = U("Установка");
  else TChildFormAvto::GetModeName(Text);
}

TFormClass TFormEngoClu::GetPageFormClass(int Index) {
  if (Pages->widget(Index) == PageMns) return TFormClass::Of<TgridCluMns>();
  return TFormClass();
}

void TFormEngoClu::GetPageKeyFields(int Index, QString& Names) {
  if (Pages->widget(Index) == PageMns) Names.clear();
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

// The base call comes first because FillFrontiers reads the object and the current frontier
// through GetRecord.
void TFormEngoClu::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  FillFrontiers();
}

void TFormEngoClu::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Any mode other than deleting and viewing counts as editing.
  const bool editing = Mode != actDelete && Mode != actView;
  pMain->setEnabled(editing);
  pDate->setEnabled(editing);
  pEnd->setVisible(Mode != actAdd);
  // cbFrn is a child of pMain, so its enabled state already reflects the setEnabled call above;
  // this line has to stay after it.
  BtnTest->setVisible(cbFrn->isEnabled() && editing);
  // isVisibleTo is used because isVisible returns false for a child as long as the window itself
  // has not been shown, and the mode may be applied before that.
  btnEmpty->setVisible(BtnTest->isVisibleTo(this) && EngRightsInstance()->CrossAbove(0));
}

// Rebuilds the frontier box from the record's object and selects the record's frontier. FFilling
// must be set before clear(): adding the first item to an empty box makes it current, and
// FrontierChosen would then write 0 into FrnCode before it is read below.
void TFormEngoClu::FillFrontiers() {
  FFilling = true;
  cbFrn->clear();
  // The blank first item carries 0 and stands for a key without a frontier; it is the only item
  // when the record has no object.
  cbFrn->addItem(QString(), QVariant(0));
  TFldsRec* rec = GetRecord();
  const int obj = FieldIntOf(rec, QStringLiteral("ObjCode"));
  const int current = FieldIntOf(rec, QStringLiteral("FrnCode"));
  if (obj) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT frnkey, name, number, begdate, enddate FROM EngObjFrn WHERE objcode=") + SqlIntLiteral(obj) +
                   QStringLiteral(" ORDER BY number")});
    for (q.First(); !q.Eof(); q.Next()) {
      // Pads or cuts the number and name to exactly 30 characters, so that the dates start at the
      // same position in each item: "2 Hall" gets 24 spaces, and a longer name loses its end.
      QString text = (q.FieldByName(QStringLiteral("number"))->AsString().trimmed() + QLatin1Char(' ') +
                      q.FieldByName(QStringLiteral("name"))->AsString().trimmed() + QString(30, QLatin1Char(' ')))
                         .left(30);
      const auto* beg = q.FieldByName(QStringLiteral("begdate"));
      const auto* end = q.FieldByName(QStringLiteral("enddate"));
      // Zero means that the frontier has no install date; FrontierChosen tests for it before
      // setting the key's date.
      double begDay = 0;
      if (!beg->IsNull() && !beg->AsDateTime().IsZero()) {
        begDay = beg->AsDateTime().Value();
        text += QStringLiteral(" Уст:") + DateToStrDmy(beg->AsDateTime());
      }
      if (!end->IsNull() && !end->AsDateTime().IsZero())
        text += QStringLiteral(" Снят:") + DateToStrDmy(end->AsDateTime());
      cbFrn->addItem(text, QVariant(q.FieldByName(QStringLiteral("frnkey"))->AsInteger()));
      // The install date rides with the item: the same date its text shows.
      cbFrn->setItemData(cbFrn->count() - 1, QVariant(begDay), Qt::UserRole + 1);
    }
  }
  // A frontier that is not among the object's rows gives -1 and shows the blank item. The record
  // keeps its FrnCode all the same, because nothing is written while FFilling is set.
  const int at = cbFrn->findData(QVariant(current));
  cbFrn->setCurrentIndex(at < 0 ? 0 : at);
  FFilling = false;
}

// Passes the user's choice on to the record. Index is -1 when the box has no current item, and
// changes made by FillFrontiers are ignored.
void TFormEngoClu::FrontierChosen(int Index) {
  TFldsRec* rec = GetRecord();
  if (FFilling || !rec || Index < 0) return;
  SetFieldOf(rec, QStringLiteral("FrnCode"), Variant(std::max(0, cbFrn->itemData(Index).toInt())));
  if (Mode == actAdd) {
    // A new key is installed with its frontier.
    const double day = cbFrn->itemData(Index, Qt::UserRole + 1).toDouble();
    // A frontier without an install date leaves the date alone, so the proposal of today's date
    // made by ExecuteAction stays. In the other modes a new choice of frontier does not touch the
    // date.
    if (day > 0) eBegDate->SetDate(TDateTime(day));
  }
}

// Lists the other keys with the same call sign and number in a modal window. Text that is not a
// number is read as 0, and the search treats an empty number as 0 too, so such text finds keys
// without a number. The record's own key is passed along to be excluded.
void TFormEngoClu::ShowDoubles() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  TGridEngoClu list(this);

  list.setWindowFlag(Qt::Dialog);
  // The number as typed, whether or not the edit has handed it to the record yet.
  list.SetDoubles(FieldIntOf(rec, QStringLiteral("PswCode")), eClue->text().trimmed().toInt(), FieldIntOf(rec, QStringLiteral("CluKey")));
  list.setWindowTitle(windowTitle() + U(", где дублируется \"Ключ\"+\"Позывной\""));
  list.ShowModal();
}

// Lets the user pick a free key and copies its number and call sign into the record. Returns false
// and changes nothing if the choice is cancelled, yields key 0, or its row in EngCross is no
// longer found.
bool TFormEngoClu::ChooseFreeKey() {
  TFldsRec* rec = GetRecord();
  if (!rec) return false;
  TgridCrsEmpty list(this);
  list.setWindowFlag(Qt::Dialog);
  list.SetActions(MakeActionSet({actSelect, actFilter, actSort}));
  list.SetDate(TDateTime::Today());
  list.SetCallSign(FieldIntOf(rec, QStringLiteral("PswCode")));
  Variant key;
  if (!list.ExecuteSelect(key) || key.ToInt() == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Clue, PswCode FROM EngCross WHERE CrsKey=") + SqlIntLiteral(key.ToInt())});
  if (q.IsEmpty()) return false;
  // Number and call sign are taken over together, since it is the pair that identifies a key; a
  // call sign chosen earlier is replaced.
  SetFieldOf(rec, QStringLiteral("Clue"), q.FieldByName(QStringLiteral("Clue"))->Value());
  SetFieldOf(rec, QStringLiteral("Pswcode"), q.FieldByName(QStringLiteral("PswCode"))->Value());
  // The values went into the record past the editors, so the editors are reloaded from it and the
  // window is marked as modified explicitly.
  BindControls();
  SetModified(true);
  return true;
}

// ---- TGridEngoClu ----

bool TGridEngoClu::WithEntranceKeys = true;

TGridEngoClu::TGridEngoClu(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridEngoClu"));
  setWindowTitle(U("Список ключей"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // QTmp creates the temporary table and qSelect reads it. Such a table is visible just in the
  // session that made it, so both queries have to work on the same database connection.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("EngObjClu");
  KeyFields = QStringLiteral("CluKey");
  EditFormClass = TFormClass::Of<TFormEngoClu>();
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("obj,Clu.Clue, PswName, Clu.BegDate, FrnName, Frn.Number");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = U("Фильтр ключей");
  // Gives the next free position in the filter itself, or within a group when one is passed.
  const auto at = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  // FltOwner depends on the hook being set, hence the null test in RunAlarmTriggers.
  if (EngObjHooks::AddOwnerFilter) FltOwner = EngObjHooks::AddOwnerFilter(flt, at(), QStringLiteral("o.OwnCode"), QStringLiteral("o.Kind"));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Clu.BegDate"), QString(), U("Установка"), QStringLiteral("FltBegDate"),
                 at());
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("clu.Clue"), QString(), U("Диапазон ключей"),
                 QStringLiteral("FltClue"), at());
  AddFltSelect(flt, nullptr, at(), QStringLiteral("FltPswCode"), U("Позывной"), QString(), QStringLiteral("Clu.PswCode"), kCallSignRef, false);
  AddFltString(flt, nullptr, at(), QStringLiteral("FltObjName"), U("Наименование объекта"), QString(), QStringLiteral("o.Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // Yes: over radio; no: over the line (TieCode 0 or empty).
  static_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("Clu.TieCode"), QString(), U("Радиосвязь"),
                                         QStringLiteral("FltTieCode"), at()))
      ->IsNull = true;
  FltStateGroup = CreateFltField(QStringLiteral("TFltField"), flt, nullptr, QString(), QString(), U("Состояние ключа"),
                                 QStringLiteral("FltStateGroup"), at());
  // The state is computed in the temporary table and is not a column of the key table, so this
  // group stays out of the generated condition; FillStatements reads its fields directly.
  FltStateGroup->ToSQL = false;
  FltStateDate = CreateFltField(QStringLiteral("TFltDateSimple"), flt, FltStateGroup, QString(), QString(), U("На дату"),
                                QStringLiteral("FltStateDate"), at(FltStateGroup));
  FltStateDate->ToSQL = false;
  FltState = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, FltStateGroup, QStringLiteral("Stat"), QString(),
                                                   U("Состояние"), QStringLiteral("FltState"), at(FltStateGroup)));
  // Each entry pairs a title with the state code that FillStatements puts into its list.
  const QStringList states{U("Предварительное;0"), U("На охране;16"), U("Приостановлен;32"), U("Расторгнут;48")};
  FltState->SetChoiceList(&states);
  FltState->ToSQL = false;
  // The date and the states go on and off together.
  FltStateDate->ChangeHook = [this](QObject*) {
    // Comparing first ends the mutual calls: switching the date on switches the states on, whose
    // hook then finds both equal and does nothing.
    if (FltState->GetIsOn() != FltStateDate->GetIsOn()) FltState->SetIsOn(FltStateDate->GetIsOn());
  };
  FltState->ChangeHook = [this](QObject*) {
    if (FltStateDate->GetIsOn() != FltState->GetIsOn()) FltStateDate->SetIsOn(FltState->GetIsOn());
  };
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, at(), QStringLiteral("o"));
  // The fields of this group address the contract table by the alias FltAgr, which FillStatements
  // joins when the group is on.
  FltAgr = CreateFltField(QStringLiteral("TFltField"), flt, nullptr, QString(), QString(), U("Договор"), QStringLiteral("FltAgr"), at());
  AddFltString(flt, FltAgr, at(FltAgr), QStringLiteral("FltAgrNum"), U("№ договора"), QStringLiteral("FltAgr"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  auto* cor = AddFltSelect(flt, FltAgr, at(FltAgr), QStringLiteral("FltAgrCor"), U("Собственник..."), QString(),
                           QStringLiteral("FltAgr.CorCode"), kFirmRef, false);
  cor->FldSprNum = QStringLiteral("FltAgr.CorSpr");
  CreateFltField(QStringLiteral("TFltDate"), flt, FltAgr, QStringLiteral("FltAgr.BegDate"), QString(), U("Дата"), QStringLiteral("FltAgrDate"),
                 at(FltAgr));
  // The flag is read here once and again by GetColumns and is shared by all lists of this class,
  // so it should be set before a list is created; otherwise filter and columns disagree.
  if (WithEntranceKeys)
    CreateFltField(QStringLiteral("TFltInteger"), flt, FltAgr, QStringLiteral("FltAgr.CntClue"), QString(), U("Кол-во ключей от вх.дверей"),
                   QStringLiteral("FltCntClue"), at(FltAgr));
  BtnAdd->setText(U("Установить"));
  BtnCopy->setText(U("Снять"));
  BtnHst = AddButton("BtnHst", U("Операции"), U("Операции над ключом"), 0);
  btnCross = AddButton("btnCross", U("Кросс"), U("Кроссировка ключа"), 0);
  BtnSrb = AddButton("BtnSrb", U("Сработки"), U("Сработки ключа"), 0);
  connect(BtnHst, &QAction::triggered, this, [this] { RunCommand([this] { RunOperations(); }); });
  connect(btnCross, &QAction::triggered, this, [this] { RunCommand([this] { RunCross(); }); });
  connect(BtnSrb, &QAction::triggered, this, [this] { RunCommand([this] { RunAlarmTriggers(); }); });
  // Zooming changes the SQL and not just the display, since BuildQuery looks at BtnZoomOut; the
  // list therefore reopens at the current row.
  pTop = EngZoomBar(this, PanelGrid, BtnZoomIn, BtnZoomOut, [this] { ReopenAtCurrentRow(); });
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      const auto* stat = Rec.FieldByName(QStringLiteral("Stat"));
      // A key without a state is drawn plainly. For the others the mask 240 keeps bits 4 to 7, so
      // a value of 50 is drawn like 48.
      if (stat->IsNull()) G->DefaultDrawCell(P, {Col, Row}, R, S);
      else DrawContractStateCell(stat->AsInteger() & 240, G, P, R, S, {Col, Row});
    });
  };
  // A list of its own knows no object to install a key on; an owning window grants add.
  SetActions(MakeActionSet({actChange, actDelete, actView, actFilter, actSort}));
  CollectActions();
  resize(980, 420);
}

TGridEngoClu::~TGridEngoClu() = default;

TFldsRec* TGridEngoClu::CreateRecord() { return new TEngObjCluRec(qSelect->DatabaseName()); }

// Turns the list into the search for duplicates and has to be called before the list is opened.
// FillStatements tests Doubles before the other modes, so neither the filter nor a master record
// affects the keys found.
void TGridEngoClu::SetDoubles(int PswCode, int Clue, int ExceptKey) {
  Doubles = true;
  DupPswCode = PswCode;
  DupClue = Clue;
  DupKey = ExceptKey;
  SetFormSubType(QStringLiteral("Double"));
  SetActions(MakeActionSet({actView, actSort}));
}

void TGridEngoClu::SetActions(const TActionSet& Set) {
  // Keys leave guard through their state operations, never by a copy of the row.
  TActionSet s = Set;
  s.reset(size_t(actCopy));
  TGridTools::SetActions(s);
}

// Adjusts the buttons after the base class has set them, so the order of the two matters. Buttons
// acting on a key are disabled without rows; crossing and alarm triggers also disappear without
// the matching right.
void TGridEngoClu::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool rows = IsDataSetActive() && GetRecordCount() > 0;
  BtnCopy->setVisible(false);
  BtnSelect->setVisible(false);
  const bool embedded = Embedded();
  // A page and the duplicates search do not read the filter in FillStatements, so offering it
  // there would have no effect.
  BtnFilter->setVisible(!embedded && !Doubles);
  BtnRefresh->setVisible(false);
  BtnSort->setVisible(!embedded && !Doubles);
  BtnHst->setVisible(!Doubles);
  BtnHst->setEnabled(rows);
  btnCross->setVisible(EngRightsInstance()->CrossAbove(0));
  btnCross->setEnabled(rows);
  BtnSrb->setVisible(EngRightsInstance()->FalseAlarmsAbove(0));
  BtnSrb->setEnabled(rows);
}

// Copies the owner's keys out of the master record. It runs again before each query and action,
// because a newly added owner gets its key only when saved. FrnKey is tested first and marks a
// frontier, whose object is in ObjCode; an object's own record has ObjKey instead. A record with
// neither field leaves the last values in place.
void TGridEngoClu::TakeMaster() {
  if (!MasterRecord) return;
  if (MasterRecord->FindField(QStringLiteral("FrnKey"))) {
    FrontierMode = true;
    FrnCode = FieldIntOf(MasterRecord, QStringLiteral("FrnKey"));
    ObjCode = FieldIntOf(MasterRecord, QStringLiteral("ObjCode"));
    ObjKind = 1;
  } else if (MasterRecord->FindField(QStringLiteral("ObjKey"))) {
    FrontierMode = false;
    FrnCode = 0;
    ObjCode = FieldIntOf(MasterRecord, QStringLiteral("ObjKey"));
    ObjKind = FieldIntOf(MasterRecord, QStringLiteral("Kind"));
  }
}

// The columns added for the standalone list come from joins that BuildQuery makes under the same
// condition, so the two methods must change together.
void TGridEngoClu::GetColumns(QStringList& List) {
  List.clear();
  const bool alone = !Embedded();
  List << U("Ключ;Clue;5") << U("Позывной;PswName;10");
  if (alone) {
    if (WithEntranceKeys) List << U("Ключей от вх.двери;CntClue;10");
    List << U("Объект;obj;30") << U("№ договора;AgrNum;11") << U("Собственник;OwnName;20");
  }
  List << U("Рубеж;FrnName;15") << U("№ рубежа;frn.number;9") << U("Установ.;BegDate;10") << U("Дата;t.hDate;10") << U("Состояние;Status;10")
       << U("Телефон;Phone;10");
  if (alone) List << U("Улица;StrName;20") << U("Дом;BldNum;4") << U("Кв.;AprNum;4");
  List << U("Примечания;Comm;15");
}

void TGridEngoClu::GetDefaultSortFields(QStringList& List) {
  List.clear();
  List << U("Ключ;Clu.Clue") << U("Позывной;PswName") << U("Объект;obj") << U("Дата установки;clu.BegDate") << U("Рубеж;FrnName")
       << U("№ рубежа;frn.number");
}

// Builds the statements that fill the temporary tables. Each branch produces a select of key and
// object, as KeyStateStatements expects: by number and call sign for duplicates, by owner for a
// page, by the filter otherwise.
QStringList TGridEngoClu::FillStatements() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  QString keys;
  TDateTime stateDate;
  bool filterStates = false;
  QString states;
  if (Doubles) {
    // COALESCE makes an empty call sign or number equal to 0, matching the criteria given to
    // SetDoubles; a plain comparison would miss the empty ones.
    keys = QStringLiteral("SELECT CluKey, ObjCode FROM EngObjClu WHERE COALESCE(PswCode,0)=") + SqlIntLiteral(DupPswCode) +
           QStringLiteral(" AND COALESCE(Clue,0)=") + SqlIntLiteral(DupClue) + QStringLiteral(" AND CluKey<>") + SqlIntLiteral(DupKey);
  } else if (Embedded()) {
    keys = QStringLiteral("SELECT CluKey, ObjCode FROM EngObjClu WHERE ObjCode=") + SqlIntLiteral(ObjCode);
    // With frontier key 0 this selects the object's keys that have no frontier.
    if (FrontierMode) keys += QStringLiteral(" AND COALESCE(FrnCode,0)=") + SqlIntLiteral(FrnCode);
  } else {
    QString where = flt->GetSqlWhere();
    // The date counts only if the group and the date field are both on; otherwise stateDate stays
    // zero and the latest state is used.
    if (FltStateGroup->GetIsOn() && FltStateDate->GetIsOn()) {
      if (auto* d = qobject_cast<TFltNumeric*>(FltStateDate); d && d->MinOn()) stateDate = TDateTime(d->MinValue());
    }
    // Keys installed after the chosen date are left out here. They would otherwise have no state
    // on that date, and the state filter lets stateless keys through.
    if (!stateDate.IsZero()) AppendAndCond(where, QStringLiteral("Clu.BegDate <= ") + SqlDateLiteral(stateDate));
    if (FltStateGroup->GetIsOn() && FltState->GetIsOn()) {
      filterStates = true;
      QStringList on;
      for (int i = 0; i < FltState->GetItemCount(); ++i)
        if (FltState->GetItem(i).Checked) on << QString::number(FltState->GetItem(i).Code);
      states = on.join(QLatin1Char(','));
    }
    // DISTINCT matters once the contract join below is added: a key whose object has two matching
    // contracts comes back twice and would fill two rows of the list.
    keys = QStringLiteral("SELECT DISTINCT Clu.CluKey, Clu.ObjCode FROM EngObjClu Clu LEFT OUTER JOIN EngObj o ON o.ObjKey=Clu.ObjCode");
    // Joins the contracts through links made for the whole object, those with an empty or zero
    // EngCluCode. Without the group no condition mentions FltAgr, and the join is spared.
    if (FltAgr->GetIsOn())
      keys += QStringLiteral(" LEFT OUTER JOIN EngObjCluMns m ON m.EngObjCode=Clu.ObjCode AND COALESCE(m.EngCluCode,0)=0"
                             " LEFT OUTER JOIN AgrObj ao ON ao.ObjKey=m.AgrObjLstCode LEFT OUTER JOIN AgrHdr FltAgr ON FltAgr.AgrKey=ao.AgrCode");
    if (!where.trimmed().isEmpty()) keys += QStringLiteral(" WHERE ") + where;
  }
  QStringList sql = KeyStateStatements(keys, stateDate, states, filterStates);
  // These statements take the objects from the key table, so they have to follow the ones that
  // create and fill it.
  if (!Embedded()) {
    QStringList more;
    CollectObjectAgreements(more, true, kTmp, QStringLiteral("ObjCode"));
    sql << more;
  }
  return sql;
}

// Builds the select over the temporary tables; it can be opened only while those tables exist,
// which PrepareQuery takes care of.
void TGridEngoClu::BuildQuery() {
  TGridTools::BuildQuery();
  TakeMaster();
  const bool alone = !Embedded();
  pTop->setVisible(!alone && !Doubles);
  // The constructor's default order begins with obj, which a page does not select, so a page gets
  // an order without it. This must happen before GetOrderByClause is called.
  if (!alone && !Doubles) DefaultOrder = QStringLiteral("Clu.Clue, PswName, Clu.BegDate, FrnName, Frn.Number");
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT Clu.Clue, Clu.PswCode, Psw.Name AS PswName, Frn.Number, Frn.Name AS FrnName, Clu.BegDate, Clu.Phone,"
                                 " Clu.Comm, t.ObjCode, t.CluKey, t.hDate, t.Stat, ") +
                  KeyStateTextExpr(QStringLiteral("t.Stat")) + QStringLiteral(" AS Status")};
  if (alone) {
    // The sum of entrance keys reads tmp_TcoAghSrc, a table set up for the standalone list alone.
    // Because of the IN, a contract listed there twice for an object is still counted once.
    sql << QStringLiteral(", o.Name AS obj, s.Name AS StrName, o.BldNum, o.AprNum,"
                          " (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=o.Kind AND r.Code=o.OwnCode) AS OwnName, Agh.AgrNum,"
                          " (SELECT sum(h.CntClue) FROM AgrHdr h WHERE h.AgrKey IN (SELECT a.AghCode FROM tmp_TcoAghSrc a"
                          " WHERE a.TcoCode=t.ObjCode)) AS CntClue");
  }
  // The key table leads and the rest is joined to it from outside, so a key without a frontier or
  // call sign still appears.
  sql << QStringLiteral("FROM ") + kTmp +
             QStringLiteral(" t LEFT OUTER JOIN EngObjClu Clu ON Clu.CluKey=t.CluKey LEFT OUTER JOIN EngObjFrn Frn ON Frn.FrnKey=Clu.FrnCode"
                            " AND COALESCE(Clu.FrnCode,0)<>0 LEFT OUTER JOIN reference Psw ON Psw.code=Clu.PswCode");
  if (alone) {
    sql << ObjectAgreementsJoin(QStringLiteral("t.ObjCode"))
        << QStringLiteral("LEFT OUTER JOIN EngObj o ON o.ObjKey=t.ObjCode LEFT OUTER JOIN reference rg ON rg.code=o.RgnCode"
                          " LEFT OUTER JOIN reference s ON s.code=o.StrCode");
  } else if (BtnZoomOut->isChecked()) {
    // Folded: the keys in a known state other than removed.
    sql << QStringLiteral("WHERE t.Stat IS NOT NULL AND t.Stat <> 48");
  }
  sql << order;
  qSelect->SQL().Assign(sql);
}

// Fills the temporary tables and opens the list on them as one step. The opening is done inside
// the callback because the select needs the tables that the statements before it have just made.
void TGridEngoClu::PrepareQuery() {
  const auto build = [this] {
    FTmpBuild.Run(QTmp.get(), kTmp, [this] {
      QTmp->Close();
      RunQueryLines(QTmp.get(), false, FillStatements());
      PrepareAndOpenQuery();
    });
  };
  // FillStatements runs before BuildQuery has a chance to refresh the owner, so the owner's keys
  // are taken over here first.
  TakeMaster();
  if (Embedded()) {
    build();
    return;
  }
  // The standalone list also uses two contract tables; the calls are nested so that both names are
  // covered while the key table is built and read.
  RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghSrc"), [&] { RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghDst"), build); });
}

// Opening the select directly would fail for want of its temporary table, so an opening that needs
// the build goes through PrepareQuery, which opens the query itself. The other cases go to the
// base class.
void TGridEngoClu::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

// Returns 0 when the list is closed or empty, which the callers treat as having no current key.
int TGridEngoClu::CurrentInt(const char* Field) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QLatin1String(Field))->AsInteger();
}

// Runs the edit window on Rec and brings the list up to date after OK; on cancel the list is not
// touched. Action is what was asked of the list, FormMode the mode of the window.
bool TGridEngoClu::OpenKey(int Action, TEngObjCluRec& Rec, int FormMode) {
  std::unique_ptr<TFormEngoClu> form(TChildFormAvto::CreateForRecord<TFormEngoClu>(this, FormMode, &Rec));
  form->ListWindow = this;
  if (form->ShowModal() != mrOk) return false;
  // The key is read after the window has closed, since a new record has none before it is saved. A
  // deleted key is not searched for afterwards.
  const Variant key = Rec.FieldByName(QStringLiteral("CluKey"))->Value();
  Reopen();
  if (Action != actDelete) {
    GetDataSet()->Locate(QStringLiteral("CluKey"), Variant(key.ToInt()), 0);
    // The toolbar's command reopens once more after the action.
    LocateKey(Variant(key.ToInt()));
  }
  DoDataChanged();
  return true;
}

// Handles adding, changing, deleting and viewing through OpenKey, and leaves the remaining actions
// to the base class.
bool TGridEngoClu::ExecuteAction(int Action) {
  TakeMaster();
  if (FrontierMode && (Action == actAdd || Action == actChange || Action == actDelete)) {
    // A frontier still being added is written first, so that the key can name it.
    auto* owner = qobject_cast<TChildFormAvto*>(MasterWindow.data());
    // If the frontier cannot be saved the action stops here, since the key would have no frontier
    // to refer to. After a successful save TakeMaster runs again to pick up the frontier's new
    // key.
    if (owner && owner->Mode == actAdd && !SaveMaster()) return false;
    TakeMaster();
  }
  if (Action == actAdd) {
    if (!ObjCode) {
      ShowMessage(U("Не определен объект"));
      return false;
    }
    TEngObjCluRec rec(qSelect->DatabaseName());
    rec.ClearValues();
    SetFieldOf(&rec, QStringLiteral("ObjCode"), Variant(ObjCode));
    SetFieldOf(&rec, QStringLiteral("FrnCode"), Variant(FrontierMode ? FrnCode : 0));
    // Today is a proposal: choosing a frontier that has an install date replaces it in
    // FrontierChosen.
    SetFieldOf(&rec, QStringLiteral("BegDate"), Variant(TDateTime::Today()));
    return OpenKey(actAdd, rec, actAdd);
  }
  if (Action == actCopy) return false;
  if (Action == actChange || Action == actDelete || Action == actView) {
    const int key = CurrentInt("CluKey");
    TEngObjCluRec rec(qSelect->DatabaseName());
    // The row is read again from the database instead of being copied from the list. The action
    // ends quietly if there is no current row or if the key has been deleted in the meantime.
    if (!key || !rec.ReadByKey(Variant(key))) return false;
    return OpenKey(Action, rec, Action);
  }
  return TGridTools::ExecuteAction(Action);
}

bool TGridEngoClu::RunOperations() {
  const int key = CurrentInt("CluKey");
  if (!key) return false;
  // The right to record state operations follows the change button: if the action is missing from
  // the set, or its button is hidden or disabled, the operations open for viewing only.
  const bool canChange = InActionSet(actChange, Actions) && BtnChange->isVisible() && BtnChange->isEnabled();
  const TActionSet ops = canChange ? MakeActionSet({actAdd, actChange, actView}) : MakeActionSet({actView});
  if (!ShowStateOperations(key, CurrentInt("ObjCode"), ops, this)) return false;
  // An operation can alter the state shown in the row, so the temporary table is rebuilt through a
  // reopening at the same key.
  ReopenAtCurrentRow();
  DoDataChanged();
  return true;
}

bool TGridEngoClu::RunCross() {
  if (!IsDataSetActive() || GetRecordCount() == 0) return false;
  // The crossing is found by the pair of call sign and number, not by CluKey, and is opened for
  // viewing.
  return OpenKeyCrossing(CurrentInt("PswCode"), CurrentInt("Clue"), actView, this);
}

void TGridEngoClu::RunAlarmTriggers() {
  if (!IsDataSetActive() || GetRecordCount() == 0) return;
  // The kind comes from the context: 1 for a frontier, the owner's kind on an object's page, the
  // kind chosen in an active owner filter for the standalone list. It stays 0 if none of these
  // applies.
  int kind = 0;
  if (FrontierMode) kind = 1;
  else if (Embedded()) kind = ObjKind;
  else if (FltOwner && FltOwner->GetIsOn()) kind = FltOwner->SprNum();
  ShowAlarmTriggers(CurrentInt("ObjCode"), CurrentInt("Clue"), kind, 0, CurrentInt("PswCode"), this);
}

/*
 * Lists asset movement documents, edits one in a window with its lines under the header, and fills
 * a document with lines picked from the card file. Almost every choice follows FlgDir: 1 is a
 * receipt, 2 a transfer, 3 a write-off, and menu tags, offered actions, visible fields and SQL are
 * derived from it. The document list gathers its rows in a temporary table that lives for one
 * Reopen and is filled by BuildQuery. The document window hands its record to the line list as
 * master, sets the actions allowed for the kind, and then runs the list; changes come back through
 * callbacks that refresh the totals. Lines can hang only on a stored document, so a new header is
 * stored before lines are written from cards.
 */
#include "GridMoveDoc.h"
#include "FormAssetsCardChg.h"

#include "AssetRefNumbers.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "AmbError.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CardNumbers.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DocBill.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormNotice.h"
#include "GridNotice.h"
#include "GridNoticeByMf.h"
#include "NewWidget.h"
#include "Notice.h"
#include "PayInform.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "XLObject.h"
#include "GridCards.h"
#include "MfRec.h"
#include "GridTemplate.h"
#include "MfRefs.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MonthYearEdit.h"
#include "MoveRules.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryWindow.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "AmbDBGridModel.h"
#include <QtCore/QCoreApplication>
#include "TableRec.h"
#include "WindowActions.h"
#include "WriteJournal.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// Puts the new filter after the ones its parent already has, because the current count is passed
// as the position. The order of the calls is therefore the order of the filters. Title is read as
// UTF-8, while the class and object names must be plain Latin.
TFltField* Add(TDBFlt* Flt, TFltField* Parent, const char* Class, const QString& Column, const char* Title, const char* Name,
               const QString& Prefix = QString()) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Column, Prefix, QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, Parent));
}

// Used by BuildQuery to write the kind into the row itself, so the list shows and sorts it as
// text. The generated CASE has no ELSE, so a kind outside 1 to 3 gives NULL there, not this empty
// string.
QString KindText(int FlgDir) {
  switch (FlgDir) {
    case 1: return QStringLiteral("Акт приемки-передачи");
    case 2: return QStringLiteral("Внутреннее перемещение");
    case 3: return QStringLiteral("Списание");
    default: return QString();
  }
}

// A query apart from the list's own qSelect. Reopen and BuildQuery use it to work on the temporary
// table, which a server shows to one session only, so these queries and qSelect must share a
// connection.
std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// The card file as a chooser of several cards: the marked ones (the current one when none is
// marked) are kept when the clerk selects, before the list closes.
class TCardsChooser : public TGridCards {
public:
  using TGridCards::TGridCards;
  // OfcKey values of the chosen cards. It stays empty until the clerk selects, so a cancelled
  // choice reads as no cards.
  QList<int> Keys;
  void DoOnSelect() override {
    TDataSet* ds = GetDataSet();
    if (Grid && ds && ds->Active() && !ds->IsEmpty()) {
      // Without a mark the current row is marked first, so that one way of collecting keys serves
      // both cases.
      if (Grid->SelectedRows().Count() == 0) Grid->SelectedRows().SetCurrentRowSelected(true);
      Keys = MarkedRowKeys(Grid, ds, QStringLiteral("OfcKey"));
    }
    TGridCards::DoOnSelect();
  }
};

}  // namespace

// ==== TGridMfMoveByDoc ====

TGridMfMoveByDoc::TGridMfMoveByDoc(QWidget* Parent) : TGridMove(Parent) {
  // The three card buttons and the bulk change are set up here but shown or hidden later by
  // RefreshActionControls, according to the kind of the master document.
  setObjectName(QStringLiteral("GridMfMoveByDoc"));
  BtnOut = AddButton("BtnOut", QStringLiteral("Выбытие"), QStringLiteral("Добавление выбытия с картотеки"), 0);
  BtnInOut = AddButton("BtnInOut", QStringLiteral("Перемещение"), QStringLiteral("Добавление перемещения с картотеки"), 0);
  BtnInDel = AddButton("BtnInDel", QStringLiteral("Из выбывших"), QStringLiteral("Добавление прихода из выбывших с картотеки"), 0);
  // They stand right after the add button.
  if (ButtonBar && BtnAdd) {
    // The new actions leave the bar before the position is sought, so that the neighbour found is
    // never one of them. With View, Add, Delete in the bar, Add is at 1 and its neighbour is
    // Delete, giving View, Add, Out, InOut, InDel, Delete. When Add is last or not in the bar, the
    // neighbour is null and Qt appends the three at the end.
    for (QAction* a : {BtnInDel, BtnInOut, BtnOut}) ButtonBar->removeAction(a);
    const QList<QAction*> items = ButtonBar->actions();
    const int at = items.indexOf(BtnAdd);
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    ButtonBar->insertActions(before, {BtnOut, BtnInOut, BtnInDel});
  }
  connect(BtnOut, &QAction::triggered, this, [this] { RunCommand([this] { AddFromCards(actMoveOut); }); });
  connect(BtnInOut, &QAction::triggered, this, [this] { RunCommand([this] { AddFromCards(actMoveIn); }); });
  connect(BtnInDel, &QAction::triggered, this, [this] { RunCommand([this] { AddFromCards(actFromExited); }); });
  NChgSel = AddMenuItem(NUtils, "NChgSel", QStringLiteral("Изменение выделенных..."), 2002);
  connect(NChgSel, &QAction::triggered, this, [this] { RunCommand([this] { NChgSelClick(); }); });
  // Widens the rights the base class has set and takes none away; without AssetsRights they stay
  // as they were.
  if (AssetsRights) SetRights(Rights | AssetsRights->MoveDocActions());
}

// Opens the card change window on the current line, then writes the ticked fields to every marked
// line the user's centre allows and to the card of that line. All of them get the same values,
// those left in the record by the window.
void TGridMfMoveByDoc::NChgSelClick() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  TTableRec* rec = DataTableRec();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty() || !rec) return;
  if (!rec->ReadByKey(ds->FieldByName(QStringLiteral("i_key"))->AsVariant())) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  QStringList ticked;
  {
    // The block ends the window's life before the updates begin. The ticked names are copied out
    // of it, and the values are read afterwards from rec.
    std::unique_ptr<TFormAssetsCardChg> form(TChildFormAvto::CreateForRecord<TFormAssetsCardChg>(this, actChange, rec));
    if (form->ShowModal() != mrOk) return;
    ticked = form->TickedColumns();
  }
  // The ticks that change anything, line column to card column.
  static const std::pair<const char*, const char*> kMap[] = {
      {"KrCbc", "Cbc"},         {"KrAccount", "Account"}, {"KrAccLoss", "AccLoss"},
      {"KrEmpCode", "EmpCode"}, {"KrLosCode", "LosCode"}, {"KrSbdCode", "SbdCode"}};
  QStringList cardSet, lineSet;
  for (const auto& [line, card] : kMap)
    if (ticked.contains(QLatin1String(line), Qt::CaseInsensitive))
      if (const TFldRec* f = rec->FindField(QLatin1String(line))) {
        // Both lists take the same literal under different column names. With KrCbc and KrLosCode
        // ticked, lineSet sets KrCbc and KrLosCode of the line, and cardSet sets Cbc and LosCode
        // of the card. Ticks without an entry in kMap are ignored.
        lineSet << QLatin1String(line) + QLatin1Char('=') + f->SqlLiteral();
        cardSet << QLatin1String(card) + QLatin1Char('=') + f->SqlLiteral();
      }
  // The current line joins the marked ones even when others are marked, since its values are the
  // ones that were edited.
  grid->SelectedRows().SetCurrentRowSelected(true);
  std::vector<TBookmark> marks;
  // The bookmarks are copied because the loop below removes marks from the same selection while it
  // runs.
  for (int i = 0; i < grid->SelectedRows().Count(); ++i) marks.push_back(grid->SelectedRows().Items(i));
  bool changed = false;
  for (const TBookmark& mark : marks) {
    ds->GotoBookmark(mark);
    const int key = ds->FieldByName(QStringLiteral("i_key"))->AsInteger();
    // With no known tick, or for a line of a centre the user may not touch, nothing is written and
    // the line keeps its mark, so the clerk can see what was passed over.
    if (lineSet.isEmpty() || !CouAllowed(LineCentre(key))) continue;
    const int card = ds->FieldByName(QStringLiteral("OfcCode"))->AsInteger();
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The card and its line change in one transaction, so they cannot come to differ in these
    // fields when the second update fails. A transaction for each line keeps the lines already
    // done if a later one fails.
    RunInTransaction(&q, [&] {
      TakeRegisterShareLock(q);
      RunQueryLines(&q, false,
                    {QStringLiteral("UPDATE MFCard SET ") + cardSet.join(QLatin1Char(',')) + QStringLiteral(" WHERE OfcKey=") + SqlIntLiteral(card) + QLatin1Char(';'),
                     QStringLiteral("UPDATE MFMove SET ") + lineSet.join(QLatin1Char(',')) + QStringLiteral(" WHERE i_Key=") + SqlIntLiteral(key) + QLatin1Char(';')});
    });
    // The mark goes only after the transaction has returned; an exception before this leaves the
    // unfinished lines marked.
    grid->SelectedRows().Remove(mark);
    changed = true;
    QCoreApplication::processEvents();
  }
  if (!changed) return;
  // The loop has moved the dataset, so the current key is that of the last marked line visited,
  // not of the line that was edited in the window.
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
  DoDataChanged();
}

int TGridMfMoveByDoc::DocKind() const { return FieldIntOf(MasterRecord, QStringLiteral("FlgDir")); }

// The base class must run first, because the card buttons copy the visibility it gives to the add
// button: where plain adding is hidden, adding from cards is hidden too. At most one of the three
// shows, as their kinds exclude one another.
void TGridMfMoveByDoc::RefreshActionControls() {
  TGridMove::RefreshActionControls();
  const bool add = BtnAdd && BtnAdd->isVisible();
  BtnOut->setVisible(add && DocKind() == 3);
  BtnInOut->setVisible(add && DocKind() == 2);
  BtnInDel->setVisible(add && DocKind() == 1 && OwnCouNo() == 100);
  // The bulk change appears for transfers and for receipts that offer the written-off cards. It
  // never appears for write-offs.
  NChgSel->setVisible(BtnInOut->isVisible() || BtnInDel->isVisible());
}

// Runs the card file as a modal chooser within the document's budget and returns the OfcKey
// values, or an empty list when nothing was chosen. OwnCentreOnly ties the choice to the
// document's centre; WrittenOff decides which state of card is listed.
QList<int> TGridMfMoveByDoc::ChooseCards(const QString& SettingsName, bool OwnCentreOnly, bool WrittenOff) {
  TCardsChooser list(nullptr);
  list.SetSubType(SettingsName);
  list.SetActions(MakeActionSet({actView, actSelect, actFilter, actSort}));
  list.BudCode = FieldIntOf(MasterRecord, QStringLiteral("BudCode"));
  if (list.FltCou && OwnCentreOnly) {
    const int reg = FieldIntOf(MasterRecord, QStringLiteral("Reg"));
    for (int i = 0; i < list.FltCou->GetItemCount(); ++i) {
      const int code = list.FltCou->GetItem(i).Code;
      // Every item is set, not just the wanted one, so checks left from before are cleared. With
      // centres 3, 5 and 7 and a document of centre 5, only 5 ends up checked, and the clerk
      // cannot alter it.
      list.FltCou->SetItemChecked(code, code == reg);
    }
    list.FltCou->CanRestored = false;
    list.FltCou->SetUsrEdit(false);
  } else if (list.FltCou) {
    // Written-off cards of any centre may be received again.
    list.FltCou->SetIsOn(false);
    list.FltCou->CanRestored = false;
  }
  // The written-off state is fixed by the caller and closed to editing, so a receipt cannot pick a
  // card still in use and a write-off cannot pick one already gone. The cast is needed because
  // Value belongs to the boolean filter.
  if (auto* exit = dynamic_cast<TFltBoolean*>(list.FltFlgExit)) {
    exit->Value = WrittenOff;
    exit->SetIsOn(true);
    exit->CanRestored = false;
    exit->SetUsrEdit(false);
  }
  if (list.Grid) list.Grid->SetMultiSelected(true);
  Variant key;
  // The single key returned here serves only to tell a choice from a cancel; the result is in
  // Keys, filled by DoOnSelect.
  if (!list.ExecuteSelect(key)) return {};
  return list.Keys;
}

// Writes one line for each chosen card. The cards are chosen before the document is stored, so
// cancelling the choice leaves a new document unstored. Receipts make a new card from the
// written-off one; transfers and write-offs refer to the chosen card itself.
void TGridMfMoveByDoc::AddFromCards(int Action) {
  if (!MasterRecord) return;
  const bool receipt = Action == actFromExited;
  const QList<int> cards = ChooseCards(Action == actMoveOut ? QStringLiteral("Out") : receipt ? QStringLiteral("InDel") : QStringLiteral("InOut"),
                                       !receipt, receipt);
  if (cards.isEmpty()) return;
  // The list's own record serves as the buffer for each new line in turn, so after a successful
  // add it holds the key of the line just written.
  auto* line = dynamic_cast<TTableRec*>(DataRec);
  if (!line) return;
  // The lines hang on the document: a new one is stored with them, and all of it goes when the
  // document is left unsaved.
  TWriteJournalScope journal(DocumentJournal());
  bool pending = false;
  if (!StoreNewMaster(Action, pending)) return;
  int action = Action;
  if (!receipt) {
    // Transfers and write-offs are checked once for the whole batch, while receipts are checked
    // anew for each card inside the loop.
    CheckAction(action, Variant(0));
    if (action == actNone) return;
  }
  int last = 0;
  for (int card : cards) {
    TMFCardRec source;
    // A card that can no longer be read is passed over, and the rest of the choice still goes
    // through. A refused or failed addition, by contrast, ends the loop and keeps the lines
    // written so far.
    if (!source.ReadByKey(Variant(card))) continue;
    const QString name = FieldTextOf(source, QStringLiteral("Name")).trimmed();
    if (receipt) {
      // CheckAction may turn its argument into actNone, so the requested action is put back before
      // each card.
      action = Action;
      CheckAction(action, Variant(0));
      if (action == actNone) break;
      TMFCardRec copy;
      if (!AddReceiptFromCard(*line, source, copy)) break;
    } else {
      // The centre is tested on the card as just read, not on the row seen in the chooser. The
      // card must belong to the workstation's own centre, and that centre must be open to the
      // user.
      if (!CouAllowed(FieldIntOf(source, QStringLiteral("Reg"))) || FieldIntOf(source, QStringLiteral("Reg")) != OwnCouNo()) continue;
      if (!AddMoveFromCard(Action, *line, source, name)) break;
    }
    last = FieldIntOf(line, QStringLiteral("i_key"));
    QCoreApplication::processEvents();
  }
  // A zero here means no line was written, so there is no row to go to and nothing to report to
  // the owner window.
  if (last == 0) return;
  LocateKey(Variant(last));
  Reopen();
  DoDataChanged();
}

// ==== TGridMoveDoc ====

TGridMoveDoc::TGridMoveDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMoveDoc"));
  FRec = std::make_unique<TMFMoveDocRec>();
  SetRecord(FRec.get());
  SetStoreColumns(true);
  GridTemplate->Version = 2;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MfMoveDoc");
  KeyFields = QStringLiteral("i_key");
  // The order uses the alias Tmp because sorting is done in the final select over the temporary
  // table. The filters below use Md, because they are applied earlier, when rows are gathered from
  // MfMoveDoc.
  DefaultOrder = QStringLiteral("Tmp.i_Key");

  auto* flt = EnsureDBFlt(this);
  const QString md = QStringLiteral("Md");
  Add(flt, nullptr, "TFltPeriod", QStringLiteral("DocMY"), "Период документа", "FltDocMY", md);
  Add(flt, nullptr, "TFltDate", QStringLiteral("DocDate"), "Дата документа", "FltDocDate", md);
  Add(flt, nullptr, "TFltString", QStringLiteral("DocNum"), "№ Документа", "FltDocNum", md);
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltMTCode"), QStringLiteral("Тип"), md, QStringLiteral("MTCode"),
               kMfMoveTypeRef, true);
  FltFlgDir = Add(flt, nullptr, "TFltSelectValue", QStringLiteral("Md.FlgDir"), "Вид", "FltFlgDir");
  static_cast<TFltSelectValue*>(FltFlgDir)->SetStrings({QStringLiteral("Поступление=1"), QStringLiteral("Перемещение=2"),
                                                       QStringLiteral("Выбытие=3")});
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), md,
               QStringLiteral("Comm"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltWrp"), QStringLiteral("Рабочее место"), QString(),
               QStringLiteral("Md.Place"), FltOpt(fsoUpCase));
  FltCou = AddCouFilter(flt, QStringLiteral("Md.Reg"));
  // The centre condition is built by CouCondition in GetWhere, so the filter must not add one of
  // its own.
  FltCou->ToSQL = false;
  FltKorr = Add(flt, nullptr, "TFltBoolean", QStringLiteral("KorrDate"), "Некорректные документы", "FltKorr");
  // KorrDate is computed, not stored in MfMoveDoc, so the condition is replaced as a whole.
  // Ticked, it asks for 0, the documents whose date does not fit their period; unticked, it asks
  // for 1.
  FltKorr->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = KorrDateSql(QStringLiteral("Md")) + (static_cast<TFltBoolean*>(F)->Value ? QStringLiteral("=0") : QStringLiteral("=1"));
    Replace = rsReplace;
  };
  // The correspondent is the supplier for kind 1 and the buyer for kind 3. A transfer has none,
  // and both expressions give NULL for it.
  FltCor = AddFltSelectMultiRef(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCor"), QStringLiteral("Корреспондент"),
                                QStringLiteral("CASE Md.FlgDir WHEN 1 THEN Md.KrOrgSpr WHEN 3 THEN Md.DbOrgSpr END"),
                                QStringLiteral("CASE Md.FlgDir WHEN 1 THEN Md.KrOrgCode WHEN 3 THEN Md.DbOrgCode END"), {1, 2, 3}, 1, false);
  FltDeb = AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDeb"), QStringLiteral("Счет дебета в проводках"),
                            QString(), QStringLiteral("Prv.Deb"), true);
  // Prv is not in the FROM of the gathering query, so this condition cannot stand in the WHERE
  // directly; GetWhere wraps it in an EXISTS. The same holds for mv in the asset name filter
  // below.
  if (FltDeb) FltDeb->ToSQL = false;
  FltMvName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltMvName"), QStringLiteral("Наименование ОС"),
                           QStringLiteral("mv"), QStringLiteral("Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  if (FltMvName) FltMvName->ToSQL = false;

  // The three kinds of a new document under the add button.
  AddMenuItems = new QMenu(this);
  NAddIn = AddMenuItems->addAction(QStringLiteral("Поступление"));
  NAddIn->setObjectName(QStringLiteral("NAddIn"));
  // The tag carries the action. BindControls builds tags of the same form, 1000 plus the action
  // number, and TagAction turns a tag back into the action both here and in SetActions.
  SetControlTag(NAddIn, 1001);
  NAddMove = AddMenuItems->addAction(QStringLiteral("Перемещение"));
  NAddMove->setObjectName(QStringLiteral("NAddMove"));
  SetControlTag(NAddMove, 1051);
  NAddOut = AddMenuItems->addAction(QStringLiteral("Выбытие"));
  NAddOut->setObjectName(QStringLiteral("NAddOut"));
  SetControlTag(NAddOut, 1061);
  for (QAction* a : {NAddIn, NAddMove, NAddOut}) {
    const int action = TagAction(ControlTag(a));
    connect(a, &QAction::triggered, this, [this, action] { RunCommand([this, action] { PerformAction(action, true); }); });
  }
  if (BtnAdd) BtnAdd->setMenu(AddMenuItems);
  ShowAddKindsOnClick();

  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });
  QMenu* utils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nChgSel = AddMenuItem(utils, "nChgSel", QStringLiteral("Изменение отмеченных..."), 0);
  connect(nChgSel, &QAction::triggered, this, [this] { RunCommand([this] { nChgSelClick(); }); });
  BtnLstBill = AddButton("BtnLstBill", QStringLiteral("Сч.Ф."), QStringLiteral("Счета-фактуры документа"), 0);
  connect(BtnLstBill, &QAction::triggered, this, [this] { RunCommand([this] { BtnLstBillClick(); }); });
  // The notices between centres, after "Сч.Ф.": the button itself makes a notice.
  if (TVirtualArm* arm = CurrentVirtualArm(); arm && arm->FindSection(QStringLiteral("Notice")) && NoticeSection()->NoticesVisible()) {
    // Created only when the notices are available, which is why RefreshActionControls tests the
    // pointer before using it.
    BtnNotices = AddButton("BtnNotices", QStringLiteral("Извещения"), QStringLiteral("Создать извещение по документу"), 2000);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("NNotices"));
    auto item = [&](const char* Name, const QString& Caption, void (TGridMoveDoc::*Click)()) {
      QAction* a = menu->addAction(Caption);
      a->setObjectName(QLatin1String(Name));
      SetControlTag(a, 2000);
      // The member pointer is captured by value, because the parameters of this helper are gone by
      // the time the item is clicked.
      connect(a, &QAction::triggered, this, [this, Click] { RunCommand([this, Click] { (this->*Click)(); }); });
      return a;
    };
    NNoticeCreate = item("NNoticeCreate", QStringLiteral("Создать извещение по документу"), &TGridMoveDoc::NNoticeCreateClick);
    NNoticeCreate->setToolTip(NNoticeCreate->text());
    NNoticeAttach = item("NNoticeAttach", QStringLiteral("Присоединить документ к извещению получателя"), &TGridMoveDoc::NNoticeAttachClick);
    NNoticesSrc = item("NNoticesSrc", QStringLiteral("Извещения отправителя"), &TGridMoveDoc::NNoticesSrcClick);
    NNoticesDst = item("NNoticesDst", QStringLiteral("Извещения получателя"), &TGridMoveDoc::NNoticesDstClick);
    BtnNotices->setMenu(menu);
    connect(BtnNotices, &QAction::triggered, this, [this] { RunCommand([this] { NNoticeCreateClick(); }); });
  }
  // The print menu of the documents: every form has its item; each stays out of sight until its
  // form exists.
  nPrints->addSeparator();
  const std::pair<const char*, const char*> prints[] = {
      {"nSchFacCfg", "Параметры печати СФ"},
      {"nPrintAct", "Печать Акта/Накладной"},
      {"nPrintOut", "Печать Акта на списание"},
      {"nPrintBill", "Печать счет-фактуры"},
      {"nPrintRevalue", "Печать акта переоценки"},
      {"nPrintOS1b", "Акт приема-передачи"},
      {"nSpravMF", "Справка по форме 0504833"},
      {"nOS4", "Акт о списании объекта основных средств (ОС-4)"},
      {"nOS4A", "Акт о списании автотранспортного средствa (ОС-4A)"},
      {"nOS4B", "Акт о списании групп объектов основных средств (ОС-4б)"},
      {"nPayInform", "Извещение"},
      {"nOS1", "Акт приемки-передачи объектов основных средств (ОС-1)"},
      {"nOS1a", "Акт о приеме-передаче здания (сооружения) (ОС-1a)"},
      {"nOS1b", "Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)"},
      {"nM11", "Требование-накладная (ф-М11)"},
      {"nRevala1", "Акт переоценки амортизации"},
      {"nRevala2", "Акт переоценки зданий и сооружений"},
      {"nRevala3", "Акт переоценки прочих нефинансовых активов"},
      {"nRevala4", "Акт переоценки нефинансовых активов по группам"},
      {"nOS10", "Опись инвентарных карточек по учету основных средств (ОС-10)"}};
  for (const auto& [name, caption] : prints) {
    QAction* a = nPrints->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setVisible(false);
    // The table must keep this entry: the pointer taken here is used below without a test.
    if (QByteArray(name) == "nPrintBill") nPrintBill = a;
  }
  nPrintBill->setVisible(true);
  if (QAction* cfg = findChild<QAction*>(QStringLiteral("nSchFacCfg"))) {
    cfg->setVisible(true);
    connect(cfg, &QAction::triggered, this, [this] {
      RunCommand([] {
        // The settings are looked up at each click, not when the menu is built, so a configuration
        // that is not registered simply makes the click do nothing.
        if (TRepCfg* c = RepCfgList().FindCfg(QStringLiteral("SchFac"))) c->Setup();
      });
    });
  }
  // The payment notice is this library's own form.
  if (XLReportTablesExist()) {
    QAction* old = nullptr;
    for (QAction* a : nPrints->actions())
      if (a->objectName() == QLatin1String("nPayInform")) old = a;
    TRepMenuItem* item = RepCfgList().CreateMenuItem(this, QStringLiteral("Извещение"), [this](QObject* Sender) {
      if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) RunCommand([this, i] { RunPayInform(this, i->Kind); });
    }, {1, 2, 6, 7});
    item->setObjectName(QStringLiteral("nPayInform"));
    // The new item goes in before the placeholder and only then is the placeholder removed, which
    // keeps the position in the menu. Without a placeholder Qt appends the item.
    nPrints->insertAction(old, item);
    if (old) {
      nPrints->removeAction(old);
      old->deleteLater();
    }
  }
  if (MoveDocPrintHooks::AddItems) MoveDocPrintHooks::AddItems(this);
  connect(nPrintBill, &QAction::triggered, this, [this] { RunCommand([this] { PrintDocInvoice(RowInt("i_key"), false, true); }); });

  TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actMoveIn, actMoveOut});
  SetActions(actions);
  // Viewing, filtering and sorting are granted to everyone; changing documents comes only with
  // AssetsRights.
  TActionSet rights = MakeActionSet({actView, actFilter, actSort});
  if (AssetsRights) rights |= AssetsRights->MoveDocActions();
  SetRights(rights);
  CollectActions();
  // An incorrect document stands out in bold red.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    TDataSet* ds = G->GridModel()->DataSet();
    // Grid rows and dataset rows are numbered apart. A negative result means a row with no data
    // behind it, which is drawn plainly.
    const int row = G->GridModel()->DataSetRow(Row);
    if (!ds || row < 0) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    // Starts at 1, correct, so a row whose mark is absent or null is not painted as an error.
    int korr = 1;
    {
      // The dataset points at the drawn row just long enough to read the mark; the scope is closed
      // before any painting starts.
      TActiveRowScope scope(*ds, row);
      const TField* f = ds->FindField(QStringLiteral("KorrDate"));
      korr = f && !f->IsNull() ? f->AsInteger() : 1;
    }
    if (korr != 0) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    const bool selected = State & (gdSelected | gdFocused);
    QFont font = G->font();
    font.setBold(true);
    // A selected row keeps the highlight colours, as red would be hard to read on them, and shows
    // the error by bold type alone.
    G->DrawCellStyled(P, {Col, Row}, R, selected ? G->palette().color(QPalette::Highlight) : G->palette().color(QPalette::Base),
                      selected ? G->palette().color(QPalette::HighlightedText) : QColor(Qt::red), font);
  };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("NoticeExist"), Qt::CaseInsensitive) == 0) Alignment = taCenter;
  };
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    // A null Field stands for a change of row or of the whole set. Only then can the permitted
    // actions differ, so edits of a single field are ignored.
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  setWindowTitle(ListCaption());
  resize(1000, 480);
}

// Empty until assigned. The constructor calls it after the print menu is filled, so the assignment
// takes effect only for lists created later.
std::function<void(TGridMoveDoc* List)> MoveDocPrintHooks::AddItems;

// FRec is destroyed before the base class part, so the base must let go of the pointer first.
TGridMoveDoc::~TGridMoveDoc() { SetRecord(nullptr); }

TFldsRec* TGridMoveDoc::CreateRecordFor(QObject*) { return new TMFMoveDocRec(); }

TFormClass TGridMoveDoc::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormMoveDoc>();
}

void TGridMoveDoc::GetRecordActions(TActionSet& Set) {
  Set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actMoveIn, actMoveOut});
}

void TGridMoveDoc::SetActions(const TActionSet& Set) {
  TGridTools::SetActions(Set);
  if (!BtnAdd) return;
  TActionSet record;
  GetRecordActions(record);
  // Record actions need both the offer and the right, while the others need only the offer. With
  // add, transfer and filter offered and only view and transfer granted, the result is transfer
  // and filter: the receipt item is hidden, the transfer item shown.
  const TActionSet allowed = (Rights & Actions) | (Actions & ~record);
  bool any = false;
  for (QAction* a : {NAddIn, NAddMove, NAddOut}) {
    const bool on = InActionSet(TagAction(ControlTag(a)), allowed);
    a->setVisible(on);
    any = any || on;
  }
  // With no permitted kind the button goes too, since it would open an empty menu.
  BtnAdd->setVisible(any);
  ShowAddKindsOnClick();
}

void TGridMoveDoc::ShowAddKindsOnClick() {
  // The add button has no kind of its own: a click opens the three kinds at once.
  if (!ButtonBar || !BtnAdd) return;
  // The popup mode belongs to the tool button the bar makes for the action, not to the action
  // itself. If the bar has no such button, nothing is done.
  if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnAdd))) b->setPopupMode(QToolButton::InstantPopup);
}

// Gives 0 for a document whose date lies in the year of its period but in another month, and 1
// otherwise. A date of 15 March 2024 with period April 2024 gives 0, while 28 December 2023 with
// period January 2024 gives 1, as the years differ. Write-offs are also compared with the exit
// month. A null date makes its comparison unknown, so it cannot by itself give 0.
QString TGridMoveDoc::KorrDateSql(const QString& Alias) {
  const QString a = Alias + QLatin1Char('.');
  // True when the year is the same and the month is not, which is the condition of an error, not
  // of a match.
  const auto sameYear = [&](const char* Period) {
    return QStringLiteral("(EXTRACT(YEAR FROM %1DocDate)=EXTRACT(YEAR FROM %1%2) AND EXTRACT(MONTH FROM %1DocDate)<>EXTRACT(MONTH FROM %1%2))")
        .arg(a, QLatin1String(Period));
  };
  return QStringLiteral("(CASE WHEN ") + sameYear("DocMY") + QStringLiteral(" OR (") + a + QStringLiteral("FlgDir=3 AND ") + sameYear("ExitMY") +
         QStringLiteral(") THEN 0 ELSE 1 END)");
}

// Budget 0, or a budget the reference cannot read, leaves the plain title without brackets.
QString TGridMoveDoc::ListCaption() const {
  QString caption = QStringLiteral("Документы движения");
  if (BudCode != 0)
    if (TCustomRef* ref = FindRefByNumber(kBudgetRefNo); ref && ref->ReadByCode(Variant(BudCode)))
      caption += QStringLiteral(" (") + ref->GetNameText().trimmed() + QLatin1Char(')');
  return caption;
}

// A list opened to choose a document keeps the budget its caller set and hides the budget menu.
// Otherwise the list starts from the current budget, and the clerk may switch it.
int TGridMoveDoc::Execute() {
  const bool chooser = InActionSet(actSelect, Actions);
  NBud->setVisible(!chooser);
  if (!chooser) BudCode = CurrentBudCode();
  setWindowTitle(ListCaption());
  return TGridTools::Execute();
}

void TGridMoveDoc::AfterReopen() {
  TGridTools::AfterReopen();
  // The budget may have changed between two refreshes, and the title names it.
  setWindowTitle(ListCaption());
}

void TGridMoveDoc::NBudClick() { ChangeListBudget(this, BudCode, [this] { return ListCaption(); }); }

// The temporary table exists just while the base class reopens the list, and BuildQuery fills it
// on the way. It is dropped beforehand as well, so a leftover in the session cannot make the
// CREATE fail. After the final drop the list's select cannot be run again by itself; a refresh has
// to come through here.
void TGridMoveDoc::Reopen() {
  auto q = NewQuery();
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS tmp_TmpM;"),
                 QStringLiteral("CREATE TEMP TABLE tmp_TmpM (I_Key INT NULL, Flg VARCHAR(30) NULL, FlgDir SMALLINT NULL, DocNum VARCHAR(20) NULL,"
                                " DocDate TIMESTAMP(3) NULL, Comm VARCHAR(100) NULL, Spr INT NULL, CorCode INT NULL, Corr VARCHAR(100) NULL,"
                                " DbCost NUMERIC(19,4) NULL, KrCost NUMERIC(19,4) NULL, DbLoss NUMERIC(19,4) NULL, KrLoss NUMERIC(19,4) NULL,"
                                " DocMY TIMESTAMP(0) NULL, KorrDate SMALLINT NULL, Sf VARCHAR(1) NULL, BudCode INT NULL, Reg SMALLINT NULL,"
                                " NoticeExist SMALLINT NULL, MTCode INT NULL, Place VARCHAR(8) NULL)")});
  try {
    TGridTools::Reopen();
  } catch (...) {
    // The table is dropped on failure too, and the exception then goes on to the caller.
    q->Close();
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS tmp_TmpM")});
    throw;
  }
  q->Close();
  RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS tmp_TmpM")});
}

void TGridMoveDoc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Budget 0 means no restriction by budget.
  if (BudCode != 0) AppendAndCond(Text, QStringLiteral("Md.BudCode=") + SqlIntLiteral(BudCode));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Md.Plan_Id")));
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Md.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
  if (FltDeb && FltDeb->GetIsOn()) {
    const QString cond = FltDeb->BuildSql();
    // A filter may be on and still have no value; it then yields no condition and must not leave a
    // dangling AND in the text.
    if (!cond.isEmpty()) {
      QString exists = QStringLiteral("EXISTS (SELECT Prv.keyprov FROM MFMove Mov LEFT OUTER JOIN BUHPROV Prv ON lower(Prv.HTable_Id)='mfmove'"
                                      " AND Prv.hdoc_id=Mov.i_key WHERE Mov.DocCode=Md.i_key AND ") +
                       cond + QLatin1Char(')');
      // NOT goes around the whole EXISTS: the document must have no line with such an entry. Put
      // inside, it would let through a document with one matching entry as long as another entry
      // differed.
      if (FltDeb->GetInverted()) exists = QStringLiteral("NOT (") + exists + QLatin1Char(')');
      AppendAndCond(Text, exists);
    }
  }
  if (FltMvName && FltMvName->GetIsOn()) {
    const QString cond = FltMvName->BuildSql();
    if (!cond.isEmpty())
      AppendAndCond(Text, QStringLiteral("EXISTS (SELECT 1 FROM MFMove mv WHERE mv.DocCode=Md.i_key AND ") + cond + QLatin1Char(')'));
  }
}

// Splits the work in two: the WHERE clause picks rows of MfMoveDoc into the temporary table, the
// ORDER BY goes to the final select. The insert must come first, since the other statements update
// its rows. Documents without lines keep NULL sums. NoticeExist gets 1 for a notice made from the
// document and 2 for a notice it is attached to, so both give 3. Sf becomes an asterisk when an
// invoice is linked.
void TGridMoveDoc::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QString kinds = QStringLiteral("CASE Md.FlgDir");
  for (int k = 1; k <= 3; ++k) kinds += QStringLiteral(" WHEN %1 THEN ").arg(k) + SqlStrLiteral(KindText(k));
  kinds += QStringLiteral(" END");
  auto q = NewQuery();
  // The list's rows are gathered first; sums, names and marks are added to them afterwards.
  RunQueryLines(q.get(), false,
                {QStringLiteral("INSERT INTO tmp_TmpM (i_key, Flg, FlgDir, DocNum, DocDate, DocMY, KorrDate, Comm, MTCode, Spr, CorCode, Reg, BudCode, Place)"),
                 QStringLiteral("SELECT Md.i_key, ") + kinds + QStringLiteral(", Md.FlgDir, Md.DocNum, Md.DocDate, Md.DocMY, ") +
                     KorrDateSql(QStringLiteral("Md")) +
                     QStringLiteral(", Md.Comm, Md.MTCode, CASE Md.FlgDir WHEN 1 THEN Md.KrOrgSpr WHEN 3 THEN Md.DbOrgSpr END,"
                                    " CASE Md.FlgDir WHEN 1 THEN Md.KrOrgCode WHEN 3 THEN Md.DbOrgCode END, Md.Reg, Md.BudCode, Md.Place"),
                 QStringLiteral("FROM MfMoveDoc Md"), where + QLatin1Char(';'),
                 QStringLiteral("UPDATE tmp_TmpM t SET KrCost=s.KrCost, DbCost=s.DbCost, KrLoss=s.KrLoss, DbLoss=s.DbLoss FROM"
                                " (SELECT DocCode, SUM(KrCost) KrCost, SUM(DbCost) DbCost, SUM(KrLoss) KrLoss, SUM(DbLoss) DbLoss"
                                " FROM MFMove GROUP BY DocCode) s WHERE s.DocCode=t.i_key;"),
                 QStringLiteral("UPDATE tmp_TmpM t SET Corr=a.Name FROM AllRef a WHERE a.CodeSpr=t.Spr AND a.Code=t.CorCode;"),
                 NoticesOn() ? QStringLiteral("UPDATE tmp_TmpM t SET NoticeExist=1 WHERE EXISTS (SELECT 1 FROM AmbNotice n"
                                              " WHERE n.Doc_Id=t.i_key AND lower(n.Table_Id)='mfmovedoc');"
                                              " UPDATE tmp_TmpM t SET NoticeExist=COALESCE(NoticeExist,0)+2 WHERE EXISTS (SELECT 1"
                                              " FROM AmbNoticeDst d WHERE d.Doc_Id=t.i_key AND lower(d.Table_Id)='mfmovedoc');")
                             : QString(),
                 QStringLiteral("UPDATE tmp_TmpM t SET Sf='*' WHERE EXISTS (SELECT 1 FROM TblToTbl l JOIN Bill b ON b.keybill=l.DstID"
                                " WHERE l.SrcID=t.i_key AND lower(l.SrcTbl)='mfmovedoc' AND lower(l.DstTbl)='bill');")});
  // Replaces the text the base class has built. A new column taken from the temporary table has to
  // be added in four places: the CREATE in Reopen, the INSERT or an UPDATE above, this select, and
  // GetColumns.
  qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.I_Key, Tmp.Flg, Tmp.FlgDir, Tmp.DocNum, Tmp.DocDate, Tmp.Comm, Tmp.Spr, Tmp.CorCode, Tmp.Corr,"),
                         QStringLiteral("Tmp.DbCost, Tmp.KrCost, Tmp.DbLoss, Tmp.KrLoss, Tmp.DocMY, doc.Name MtName, Tmp.KorrDate, Tmp.Sf,"),
                         QStringLiteral("Bud.Name BudName, Tmp.BudCode, Tmp.Reg, Reg.Name RegName, Tmp.Place, Tmp.NoticeExist"),
                         QStringLiteral("FROM tmp_TmpM Tmp"),
                         QStringLiteral("LEFT OUTER JOIN reference doc ON doc.type='ДВИЖ ОС' AND Tmp.MTCode=doc.code"),
                         QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Tmp.BudCode"),
                         QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Tmp.Reg"), order});
}

void TGridMoveDoc::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("Документ;Tmp.Flg;25") << QStringLiteral("Тип;MtName;12")
       << QStringLiteral("№ документа;Tmp.DocNum;14") << QStringLiteral("Период документа;Tmp.DocMY;10") << QStringLiteral("Дата;Tmp.DocDate;10")
       << QStringLiteral("Перв.ст.(Расход);Tmp.DbCost;12") << QStringLiteral("Перв.ст.(Приход);Tmp.KrCost;12")
       << QStringLiteral("Износ (Рсх);Tmp.DbLoss;15") << QStringLiteral("Износ (Прх);Tmp.KrLoss;15") << QStringLiteral("Корреспондент;Tmp.Corr;50")
       << QStringLiteral("СФ;Tmp.SF;5") << QStringLiteral("Комментарий;Tmp.Comm;50") << QStringLiteral("Раб.место;Tmp.Place;8")
       << QStringLiteral("Бюджет;BudName;15");
  // Shown under the same condition as BuildQuery fills it, so the column does not stand empty
  // where notices are off.
  if (NoticesOn()) List << QStringLiteral("Извещения;Tmp.NoticeExist;10");
}

// Draws the sum made in BuildQuery as arrows: 1, a notice sent from the document, and 2, a notice
// received for it, have one arrow each, and 3 shows both. With 0 the cell stays blank.
QString TGridMoveDoc::NoticeText(int Value) {
  switch (Value) {
    case 1: return QStringLiteral(">");
    case 2: return QStringLiteral("<");
    case 3: return QStringLiteral("><");
    default: return QString();
  }
}

void TGridMoveDoc::NNoticeCreateClick() {
  const int key = RowInt("i_key");
  // Ends for an empty list, where RowInt gives 0, and for receipts, from which no notice is
  // created.
  if (key == 0 || RowInt("FlgDir") == 1) return;
  TMFMoveDocRec doc;
  if (!doc.ReadByKey(Variant(key))) return;
  TNoticeRec notice(qSelect->DatabaseName());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  if (!CreateNoticeFromDocument(&q, notice, &doc)) return;
  TFormNotice form(this);
  form.ListWindow = this;
  // CreateNoticeFromDocument has been through already, so the window is told that its record is
  // stored although it opens in adding mode.
  form.RecordStored = true;
  form.SetModeAndRecord(actAdd, &notice);
  if (form.ShowModal() == mrOk) DoDataChanged();
  // The list is refreshed even after a cancel; only the report to the owner window depends on the
  // clerk's confirmation.
  LocateKey(Variant(key));
  Reopen();
}

void TGridMoveDoc::NNoticeAttachClick() {
  const int key = RowInt("i_key");
  if (key == 0) return;
  TGridNoticeSelByDst list(this);
  Variant notice;
  // A cancel, an empty choice and key 0 are all treated as no notice chosen, so nothing is
  // attached to a notice that does not exist.
  if (!list.ExecuteSelect(notice) || notice.IsNull() || notice.ToInt() == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  AttachDocumentToNotice(&q, notice.ToInt(), key, kNoticeMfMoveDoc);
  LocateKey(Variant(key));
  Reopen();
}

void TGridMoveDoc::NNoticesSrcClick() {
  const int key = RowInt("i_key");
  // The record must outlive the list that receives its address as master. Declared earlier, it is
  // destroyed later.
  TMFMoveDocRec doc;
  if (key == 0 || !doc.ReadByKey(Variant(key))) return;
  TGridNoticeByMf list(this);
  list.SetMasterRecord(&doc);
  list.SetMasterKey(Variant(key));
  list.ShowModal();
}

void TGridMoveDoc::NNoticesDstClick() {
  const int key = RowInt("i_key");
  TMFMoveDocRec doc;
  if (key == 0 || !doc.ReadByKey(Variant(key))) return;
  TGridNoticeByDstDoc list(this);
  list.SetMasterRecord(&doc);
  list.SetMasterKey(Variant(key));
  list.ShowModal();
  // The document list is read again only if something changed in the window, because its notice
  // mark may then be out of date.
  if (list.DataChanged) {
    LocateKey(Variant(key));
    Reopen();
  }
}

void TGridMoveDoc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("DocMY")) : nullptr) f->SetDisplayFormat(QStringLiteral("MMM.YYYY"));
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("NoticeExist")) : nullptr) {
    // Only the displayed text changes; the field keeps its number. Null is shown like 0, as a
    // blank.
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = NoticeText(F.IsNull() ? 0 : F.AsInteger()); };
  }
}

// Gives 0 for a closed or empty list, an unknown field and a null value alike. Callers take key 0
// as no current document, so this replaces separate checks. The cast is needed because GetDataSet
// is not const.
int TGridMoveDoc::RowInt(const char* Field) const {
  TDataSet* ds = const_cast<TGridMoveDoc*>(this)->GetDataSet();
  TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

void TGridMoveDoc::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  // On an empty list the base class's settings stand, as there is no row to judge by.
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* my = ds->FindField(QStringLiteral("DocMY"));
  // A document may be changed or deleted only in the current period. The test is exact equality,
  // which holds because CheckAction stores CalcPeriod itself in DocMY and not the date typed by
  // the clerk.
  const bool current = my && !my->IsNull() && my->AsDateTime() == CalcPeriod();
  const bool allowed = current && CouAllowed(RowInt("Reg"));
  // Joined with the state the base class has just set, so the test can only forbid, never allow
  // something the base has refused.
  if (BtnChange) BtnChange->setEnabled(BtnChange->isEnabled() && allowed);
  if (BtnDelete) BtnDelete->setEnabled(BtnDelete->isEnabled() && allowed);
  BtnLstBill->setEnabled(RowInt("FlgDir") != 2);
  const TField* sf = ds->FindField(QStringLiteral("Sf"));
  // Printing needs a linked invoice, known by the asterisk that BuildQuery puts in Sf. Transfers
  // have no invoices at all.
  nPrintBill->setEnabled(RowInt("FlgDir") != 2 && sf && sf->AsString().trimmed() == QLatin1String("*"));
  if (BtnNotices) BtnNotices->setEnabled(RowInt("FlgDir") == 1 || RowInt("FlgDir") == 3);
}

void TGridMoveDoc::BtnLstBillClick() {
  const int key = RowInt("i_key");
  TMFMoveDocRec doc;
  if (key == 0 || !doc.ReadByKey(Variant(key))) return;
  ShowDocInvoices(&doc);
  const Variant current = CurrentKey();
  LocateKey(current);
  // Invoices may have been linked or unlinked in that window, so the mark in Sf, and with it the
  // print item, has to be worked out again.
  Reopen();
}

// Decides whether an action may go on and fills a new record with its starting values. Setting
// Action to actNone refuses it, and the callers must look at it afterwards. Values already put
// into the record at that point stay there, but are not used.
void TGridMoveDoc::CheckAction(int& Action, const Variant& Key) {
  const int requested = Action;
  const bool kind = Action == actMoveIn || Action == actMoveOut;
  // The base class is asked about a plain addition for all three kinds; the requested kind is put
  // back once it has agreed, since it decides the FlgDir set below.
  if (kind) Action = actAdd;
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone) return;
  if (kind) Action = requested;
  TFldsRec* rec = DataRec;
  if (!rec) return;
  const auto setInt = [rec](const char* Name, int Value) { SetFieldOf(rec, QLatin1String(Name), Variant(Value)); };
  const auto setDate = [rec](const char* Name, TDateTime Value) {
    if (TFldRec* f = rec->FindField(QLatin1String(Name))) f->StoreAsDateTime(Value);
  };
  // A copy also gets the workstation's own centre, whatever centre the source document had.
  if (Action == actAdd || Action == actCopy || kind) setInt("Reg", OwnCouNo());
  if (Action == actAdd || kind) {
    setDate("DocDate", TDateTime::Today());
    setDate("DocMY", CalcPeriod());
    TMfSection* section = SectionAssets();
    SetFieldOf(rec, QStringLiteral("Place"), Variant(section ? section->Place() : QString()));
    setInt("KrOrgSpr", 1);
    setInt("DbOrgSpr", 1);
    // Budget and chart of accounts are conditions of the list, so a document stored without them
    // would not be found there again. The addition is therefore refused.
    if (BudCode == 0) {
      ShowMessage(QStringLiteral("Не определен бюджет!"));
      Action = actNone;
      return;
    }
    setInt("BudCode", BudCode);
    if (CurrentPlanId().isEmpty()) {
      ShowMessage(QStringLiteral("Не определен план счетов!"));
      Action = actNone;
      return;
    }
    SetFieldOf(rec, QStringLiteral("Plan_Id"), Variant(CurrentPlanId()));
    // Adding a transfer gives 2, adding a write-off gives 3, and a plain addition gives 1, a
    // receipt.
    setInt("FlgDir", Action == actMoveIn ? 2 : Action == actMoveOut ? 3 : 1);
    if (Action == actMoveOut) setDate("ExitMY", TDateTime::Today());
  }
  if (Action == actCopy) {
    QString text = DateToStrDmy(TDateTime::Today());
    // A copy needs a registration date. A cancel, an input hook that is not set and, further on, a
    // text that is no date all refuse the copy.
    if (!GridWindowHooks::InputQuery || !GridWindowHooks::InputQuery(QStringLiteral("Копируем с датой регистрации: "), QString(), text)) {
      Action = actNone;
      return;
    }
    const TDateTime date = StrToDateDmy(text.trimmed());
    if (date.IsZero()) {
      Action = actNone;
      return;
    }
    setDate("DocDate", date);
    // The period is the current one whatever date was typed. A copy dated 5 February 2024 made in
    // March 2024 gets the period March and is then drawn in red as one that does not match.
    setDate("DocMY", CalcPeriod());
    if (FieldIntOf(rec, QStringLiteral("FlgDir")) == 3) setDate("ExitMY", CalcPeriod());
    if (rec->FindField(QStringLiteral("SrcCode"))) setInt("SrcCode", 0);
  }
}

// The transfer and write-off kinds are sent straight to the record window; everything else takes
// the base class's way.
bool TGridMoveDoc::ExecuteAction(int Action) {
  if (Action != actMoveIn && Action != actMoveOut) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  return ExecuteRecordAction(Action);
}

// Gives one movement type, chosen from the reference, to all marked documents in a single update.
void TGridMoveDoc::nChgSelClick() {
  if (!CouAllowed(RowInt("Reg"))) return;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid) return;
  TMFMoveDocRec doc;
  if (!doc.ReadByKey(Variant(RowInt("i_key")))) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  TCustomRef* ref = FindRefByNumber(kMfMoveTypeRef);
  Variant code;
  if (!ref || !ref->SelectCode(code) || code.IsNull() || code.ToInt() == 0) return;
  QList<int> keys = MarkedRowKeys(grid, ds, QStringLiteral("i_key"));
  // Falls back on the current row, so the IN list below is never empty, which would be a syntax
  // error. Keys 12 and 15 give IN (12,15).
  if (keys.isEmpty()) keys << RowInt("i_key");
  QStringList list;
  for (int k : keys) list << QString::number(k);
  auto q = NewQuery();
  RunQueryLines(q.get(), false,
                {QStringLiteral("UPDATE MfMoveDoc SET MTCode=") + SqlIntLiteral(code.ToInt()) + QStringLiteral(" WHERE i_key IN (") +
                 list.join(QLatin1Char(',')) + QLatin1Char(')')});
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
  DoDataChanged();
}

// ==== TFormMoveDoc ====

TFormMoveDoc::TFormMoveDoc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormMoveDoc"));
  DesignCaption = QStringLiteral("Документ движения основных средств");
  setWindowTitle(DesignCaption);
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(4, 4, 4, 4);
  auto* head = new QWidget(PMain);
  auto* g = new QGridLayout(head);
  g->setContentsMargins(2, 2, 2, 2);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(5, 1);
  // Next free row of each half of the header. Each half takes three grid columns: half 0 uses 0 to
  // 2, half 1 uses 3 to 5, and the third of each stretches. An editor without a name label spans
  // the last two.
  int row[2] = {0, 0};
  const auto place = [&](int Col, const QString& Caption, QWidget* Editor, QWidget* Name = nullptr) {
    auto* label = new QLabel(Caption, head);
    g->addWidget(label, row[Col], Col * 3);
    g->addWidget(Editor, row[Col], Col * 3 + 1, 1, Name ? 1 : 2);
    if (Name) g->addWidget(Name, row[Col], Col * 3 + 2);
    // ApplyModeToControls hides an editor together with its caption, and finds the caption here.
    FLabels.insert(Editor, label);
    ++row[Col];
  };
  const auto lookup = [&](int Col, const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TAmbFldRefLookup(head);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(90);
    auto* name = new TAmbLabel(head);
    // The name label is called after its editor, so EKrOrgCode has EKrOrgCodeName.
    // ApplyModeToControls finds it by that rule.
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(160);
    e->SetDisplayControl(name);
    place(Col, Caption, e, name);
    return e;
  };
  const auto edit = [&](int Col, const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TFldEdit(head);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    place(Col, Caption, e);
    return e;
  };
  const auto month = [&](int Col, const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TMonthYearEdit(head);
    e->setObjectName(QLatin1String(Name));
    e->SetFldRecName(QLatin1String(Field));
    place(Col, Caption, e);
    return e;
  };
  const auto total = [&](int Col, const QString& Caption, const char* Name) {
    auto* l = new QLabel(head);
    l->setObjectName(QLatin1String(Name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The totals are not tied to a field of the record; ShowTotals fills them from the stored
    // lines.
    l->setEnabled(false);
    place(Col, Caption, l);
    return l;
  };
  EReg = lookup(0, QStringLiteral("ЦОУ"), "EReg", "Reg");
  EDocNum = edit(0, QStringLiteral("Номер документа"), "EDocNum", "DocNum");
  EDocNum->Required = true;
  eDocDate = new TDateEdit(head);
  eDocDate->setObjectName(QStringLiteral("eDocDate"));
  eDocDate->SetFieldName(QStringLiteral("DocDate"));
  place(0, QStringLiteral("Дата документа"), eDocDate);
  eComm = edit(0, QStringLiteral("Комментарий"), "eComm", "Comm");
  eDocMY = month(0, QStringLiteral("Период документа"), "eDocMY", "DocMY");
  eExitDate = month(0, QStringLiteral("Период выбытия"), "eExitDate", "ExitMY");
  eExitDate->OnUpdateRecord = [this](QObject*) { eExitDateUpdateRecord(); };
  eDbCost = total(1, QStringLiteral("Перв.ст.(Расход)"), "eDbCost");
  eKrCost = total(1, QStringLiteral("Перв.ст.(Приход)"), "eKrCost");
  EPlace = lookup(1, QStringLiteral("Рабочее место"), "EPlace", "Place");
  EPlace->Required = true;
  EMTCode = lookup(1, QStringLiteral("Тип движения"), "EMTCode", "MTCode");
  EMTCode->Required = true;
  EKrOrgCode = lookup(1, QStringLiteral("Поставщик"), "EKrOrgCode", "KrOrgCode");
  EDbOrgCode = lookup(1, QStringLiteral("Покупатель"), "EDbOrgCode", "DbOrgCode");
  EBudCode = lookup(1, QStringLiteral("Бюджет"), "EBudCode", "BudCode");
  v->addWidget(head);
  pGrid = NewNamed<QWidget>(PMain, QStringLiteral("pGrid"));
  auto* gl = new QVBoxLayout(pGrid);
  gl->setContentsMargins(0, 0, 0, 0);
  Lines = new TGridMfMoveByDoc(pGrid);
  Lines->setParent(pGrid, Qt::Widget);
  gl->addWidget(Lines);
  v->addWidget(pGrid, 1);
  Lines->SetMasterWindow(this);
  // A change in the lines is reported to the window, which then recounts the totals.
  Lines->OnDataChanged = [this](QObject* Sender) { PageDataChanged(Sender); };
  Lines->OnEnterList = [this](QObject* Sender) { CanLeavePage(Sender); };
  AddControl(PMain, 1);
  resize(1000, 620);
}

TFormMoveDoc::~TFormMoveDoc() {
  // The controls go while this object's members are still alive. Left to Qt they would be deleted
  // after the members, and the line list's callbacks point back into this window.
  delete PMain;
  PMain = nullptr;
}

int TFormMoveDoc::IntField(const char* Name) const { return FieldIntOf(Record, QLatin1String(Name)); }

void TFormMoveDoc::GetCaptionText(QString& Text) {
  switch (IntField("FlgDir")) {
    case 1: Text = QStringLiteral("Акт приемки-передачи основных средств"); return;
    case 2: Text = QStringLiteral("Накладная на внутреннее перемещение основных средств"); return;
    case 3: Text = QStringLiteral("Акт о списании основных средств"); return;
    default: Text = QStringLiteral("Документ движения основных средств");
  }
}

// All ways of adding are named alike in the title; the kind itself is already told by
// GetCaptionText.
void TFormMoveDoc::GetModeName(QString& Text) {
  if (Mode == actMoveIn || Mode == actFromExited || Mode == actMoveOut) {
    Text = ActionModeName(actAdd);
    return;
  }
  TChildFormAvto::GetModeName(Text);
}

void TFormMoveDoc::TranslateModeSet(const TActionSet& Set, TActionSet& Result) {
  Result = Set;
  // Where adding is allowed, the special kinds of adding are allowed with it; otherwise the window
  // would refuse a new transfer or write-off.
  if (InActionSet(actAdd, Set))
    for (int a : {int(actMoveIn), int(actFromExited), int(actMoveOut)}) Result.set(size_t(a));
}

void TFormMoveDoc::RecordChanged() {
  // The lookups are tied to their references once, at the first record, and before the base class
  // deals with that record. Later records reuse the binding.
  if (!FRefsBound) {
    FRefsBound = true;
    const std::pair<TAmbFldRefLookup*, int> refs[] = {{EReg, kCouRefNo},        {EPlace, kPlaceRefNo},    {EMTCode, kMfMoveTypeRef},
                                                      {EKrOrgCode, kFirmRefNo}, {EDbOrgCode, kFirmRefNo}, {EBudCode, kBudgetRefNo}};
    for (const auto& [lookup, number] : refs) SetupAssetLookup(lookup, number, FLabels.value(lookup), 90);
  }
  TChildFormAvto::RecordChanged();
}

void TFormMoveDoc::BindControls() {
  TChildFormAvto::BindControls();
  // Remembers the month as first shown, so that eExitDateUpdateRecord can tell a real change from
  // a mere passing through the field.
  FExitShown = eExitDate->GetValue();
  int tag = 0;
  // The add button of the lines must add lines of the document's own kind. A new document takes it
  // from the mode; a stored one takes it from FlgDir, so an opened transfer gets 1051.
  if (Mode == actAdd || Mode == actMoveIn || Mode == actFromExited || Mode == actMoveOut) tag = 1000 + Mode;
  else tag = IntField("FlgDir") == 2 ? 1051 : IntField("FlgDir") == 3 ? 1061 : 1001;
  if (Lines->BtnAdd) SetControlTag(Lines->BtnAdd, tag);
}

void TFormMoveDoc::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const int dir = IntField("FlgDir");
  // A new write-off is known by its mode, a stored one by its kind.
  const bool exit = Mode == actMoveOut || (ModeIn(Mode, {actChange, actDelete, actView, actCopy}) && dir == 3);
  eExitDate->setVisible(exit);
  FLabels.value(eExitDate)->setVisible(exit);
  // Required only while visible, since an empty hidden field would block the save with no way for
  // the clerk to fill it.
  eExitDate->Required = exit;
  // A receipt has a supplier and a write-off a buyer. A transfer stays within the organisation's
  // own places and shows neither.
  for (auto [lookup, shown] : {std::pair{EKrOrgCode, dir == 1}, std::pair{EDbOrgCode, dir == 3}}) {
    lookup->setVisible(shown);
    FLabels.value(lookup)->setVisible(shown);
    if (QWidget* name = findChild<QWidget*>(lookup->objectName() + QStringLiteral("Name"))) name->setVisible(shown);
  }
  // Centre, period and budget are set by CheckAction when the document is created and are not open
  // to editing here.
  for (QWidget* w : {static_cast<QWidget*>(EReg), static_cast<QWidget*>(eDocMY), static_cast<QWidget*>(EBudCode)}) SetControlEnabled(w, false);
  eDocMY->Required = true;
  pGrid->setEnabled(true);
  // The lines stay enabled in every mode so that they can be scrolled and viewed; LineActions sets
  // what may be done with them.
  Lines->setEnabled(true);
}

// Offers one way of adding lines, the one that fits the kind: a changed transfer allows actMoveIn
// but not actAdd, a changed write-off allows actMoveOut. A kind outside 1 to 3 gets none. Viewing
// and deleting a document leave its lines read-only.
TActionSet TFormMoveDoc::LineActions() const {
  const auto set = [](std::initializer_list<int> A) { return MakeActionSet(A); };
  const int dir = FieldIntOf(Record, QStringLiteral("FlgDir"));
  const int mode = Mode == actMoveIn || Mode == actMoveOut || Mode == actAdd ? Mode : Mode;
  if (mode == actAdd) return set({actAdd, actChange, actDelete, actView, actCopy, actRollBack});
  if (mode == actMoveIn) return set({actChange, actDelete, actView, actMoveIn, actRollBack});
  if (mode == actMoveOut) return set({actChange, actDelete, actView, actRollBack, actMoveOut});
  if (mode == actChange || mode == actCopy) {
    if (dir == 1) return set({actAdd, actChange, actDelete, actView, actCopy, actRollBack});
    if (dir == 2) return set({actChange, actDelete, actView, actMoveIn, actRollBack});
    if (dir == 3) return set({actChange, actDelete, actView, actRollBack, actMoveOut});
    return set({actChange, actDelete, actView, actRollBack});
  }
  return set({actView, actPrint, actExport});
}

void TFormMoveDoc::CheckModeOrAbort() {
  // The base class comes first, as it may abort the opening, and the lines are then not read at
  // all.
  TChildFormAvto::CheckModeOrAbort();
  Lines->SetSubType(QStringLiteral("FormMoveDoc"));
  TActionSet actions = LineActions();
  actions.set(size_t(actFilter));
  actions.set(size_t(actSort));
  Lines->SetActions(actions);
  Lines->SetMasterField(QStringLiteral("i_key"));
  Lines->SetMasterRecord(Record);
  Lines->GridEdit = false;
  // The list reads its rows here, so the subtype, actions and master must all be set before this.
  Lines->Execute();
  ShowTotals();
}

// Decides whether the clerk may go from the header to the lines; false keeps them in the header.
// In viewing modes there is nothing to check.
bool TFormMoveDoc::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  if (!IsEditMode(Mode)) return true;
  // The lines need a whole header; a new one is stored with the first line that is saved.
  if (!CheckBeforeSave()) return false;
  // Changes to a header that is already stored are saved at once, so that the lines are not
  // written against old header values.
  if (Record && Record->Modified() && !ModeIn(ResultMode, {actAdd, actCopy})) return SaveFromPage();
  return true;
}

void TFormMoveDoc::PageDataChanged(QObject* Form) {
  // Entries of the lines leave the document and its lines as they were: "Выход" stays.
  if (!(Lines && Lines->ReportsEntriesOnly())) TChildFormAvto::PageDataChanged(Form);
  ShowTotals();
}

// Sums the stored lines on the server, so a filter set in the line list does not alter the totals.
void TFormMoveDoc::ShowTotals() {
  auto q = NewQuery();
  q->SQL().Assign({QStringLiteral("SELECT SUM(DbCost), SUM(KrCost) FROM MFMove WHERE DocCode=") + SqlIntLiteral(IntField("i_key"))});
  // A failed query leaves the former totals in place. A document without lines still gives one
  // row, holding two nulls, which are shown as zero.
  if (!TryRunQuery(q.get(), true) || q->IsEmpty()) return;
  const auto text = [](const TField* F) {
    // Negative sums stand in brackets: -20.5 is shown as (20.5).
    return FormatCurr(QStringLiteral("#,##0.##;(#,##0.##)"), F->IsNull() ? Currency() : F->AsCurrency());
  };
  eDbCost->setText(text(q->Fields(0)));
  eKrCost->setText(text(q->Fields(1)));
}

// Writes a changed exit month at once to the stored document and to all cards on its lines,
// without waiting for the window to be saved.
void TFormMoveDoc::eExitDateUpdateRecord() {
  const TDateTime month = eExitDate->GetValue();
  // An empty month, the month already shown and a document not yet stored are all left alone; the
  // last has key 0 and so no lines to follow it.
  if (month.IsZero() || month == FExitShown || IntField("i_key") == 0) return;
  FExitShown = month;
  auto q = NewQuery();
  int cards = 0;
  const QString doc = SqlIntLiteral(IntField("i_key"));
  RunInTransaction(&*q, [&] {
    TakeRegisterShareLock(*q);
    // The document and its cards as they were, for a window left unsaved.
    StoredJournal.NoteRowsBefore(q->DatabaseName(), QStringLiteral("MfMoveDoc"), QStringLiteral("i_key"), QStringLiteral("i_key=") + doc);
    // Noted inside the transaction and before the updates, since afterwards the former months
    // could not be read any more.
    StoredJournal.NoteRowsBefore(q->DatabaseName(), QStringLiteral("MFCard"), QStringLiteral("i_key"),
                                 QStringLiteral("OfcKey IN (SELECT OfcCode FROM MFMove WHERE DocCode=") + doc + QLatin1Char(')'));
    RunQueryLines(q.get(), false,
                  {QStringLiteral("UPDATE MfMoveDoc SET ExitMY=") + SqlDateLiteral(month) + QStringLiteral(" WHERE i_key=") +
                   SqlIntLiteral(IntField("i_key"))});
    q->Close();
    // Updates the cards and counts them in one statement. A card that stands on two lines of the
    // document is updated and counted once.
    RunQueryLines(q.get(), true,
                  {QStringLiteral("WITH c AS (UPDATE MFCard Card SET ExitMY=") + SqlDateLiteral(month) +
                   QStringLiteral(" FROM MFMove mv WHERE Card.OfcKey=mv.OfcCode AND mv.DocCode=") + SqlIntLiteral(IntField("i_key")) +
                   QStringLiteral(" RETURNING 1) SELECT COUNT(*) FROM c")});
    cards = q->Fields(0)->AsInteger();
    q->Close();
  });
  // Without any card on the lines the window is not marked as changed here.
  if (cards > 0) SetModified(true);
}

bool TFormMoveDoc::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  const int key = IntField("i_key");
  if (ModeIn(Mode, {actDelete})) {
    auto q = NewQuery();
    q->SQL().Assign({QStringLiteral("SELECT i_key FROM MFMove WHERE DocCode=") + SqlIntLiteral(key) + QStringLiteral(" LIMIT 1")});
    // A check that could not be run counts as lines found, so the deletion is refused when in
    // doubt.
    if (!TryRunQuery(q.get(), true) || !q->IsEmpty()) {
      ShowMessage(QStringLiteral("Документ содержит движения!\r\nУдаление невозможно"));
      return false;
    }
    return true;
  }
  const int dir = IntField("FlgDir");
  // Only a warning: the save goes on. Receipts are exempt and may belong to another period.
  if (dir != 1 && Record->FieldByName(QStringLiteral("DocMY"))->GetAsDateTime() != CalcPeriod())
    ShowMessage(QStringLiteral("Период документа не совпадает с текущим периодом"));
  if (dir == 2) {
    auto q = NewQuery();
    // Looks for lines put into operation whose wear is not matched by entries crediting their wear
    // account. Wear of 500 with entries of 300 and 200 passes; with no entries the sum counts as
    // 0, so the line is listed and the save refused. The Russian column names serve as headings in
    // the window that shows the result.
    q->SQL().Assign({QStringLiteral("SELECT mf.OfcNum Номер_карточки, mf.Name Наименование, mf.KrLoss Износ, SUM(Prv.sumprv) Сумма_проводки"),
                     QStringLiteral("FROM MFMove mf LEFT OUTER JOIN BUHPROV Prv ON Prv.HDoc_Id=mf.i_Key AND lower(Prv.HTable_Id)='mfmove'"
                                    " AND mf.KrAccLoss=Prv.Cre"),
                     QStringLiteral("WHERE mf.DocCode=") + SqlIntLiteral(key) +
                         QStringLiteral(" AND COALESCE(mf.IsActExp,0)<>0 AND COALESCE(mf.KrLoss,0)>0"),
                     QStringLiteral("GROUP BY mf.OfcNum, mf.Name, mf.KrLoss"),
                     QStringLiteral("HAVING COALESCE(mf.KrLoss,0) <> COALESCE(SUM(Prv.sumprv),0)")});
    RunQuery(q.get(), true);
    if (!q->IsEmpty()) {
      ShowQueryGrid(q.get(), QStringLiteral("Неверные проводки по износу для ввода в эксплуатацию"));
      return false;
    }
  }
  return true;
}

void TFormMoveDoc::FormCloseQuery(bool& CanClose) {
  TChildFormAvto::FormCloseQuery(CanClose);
  // The lines are closed only once the base class has agreed to close, so a refused close leaves
  // them on the screen.
  if (CanClose && Lines) Lines->GetDataSet()->Close();
}

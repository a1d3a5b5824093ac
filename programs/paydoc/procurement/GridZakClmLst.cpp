/*
 * Shows and edits the lines of one claim, where a ZakClaimLst row holds the requested values in
 * plain columns and the confirmed ones in twin columns prefixed "New". The grid unfolds each
 * stored row into a requested and, once confirmed, a confirmed display row in a temporary table,
 * adds totals and selects from that table. The form puts both sets of values side by side in two
 * panels built by the same method. Confirming copies the plain values to their twins, either by
 * one UPDATE for the marked lines or inside the form's record when its check box is clicked. Both
 * ways and the grid's query share one list of attributes.
 */
#include "GridZakClmLst.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BuhCombos.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "GridZakClm.h"
#include "GridZakLst.h"
#include "LogRecAvto.h"
#include "Ord273Ref.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakRules.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// The SQL texts in PrepareQuery and BuildQuery spell this name out again, so a rename has to reach
// them too.
const QString kTmp = QStringLiteral("tmp_ZakClmLst");
const QColor kMoneyGreen(192, 220, 192);
// Each name here must exist in ZakClaimLst both plain and with "New" in front, and as a column of
// the temporary table. A new attribute also has to be added to the CREATE text and to the
// comparison lists in PrepareQuery, or lines differing only in it would count as equal.
const char* const kAttributes = "NomCode,Descr,COSGU,Cbc,OKDP,Ord,OKPD,Model,EDIzm,Quantity,Cost,SumAll";

// Writes the keys as a PostgreSQL array literal: 3, 7 and 12 become {3,7,12}, and an empty list
// becomes {}. The elements are plain integers, so none needs quoting.
QString KeyArray(const QList<int>& Keys) {
  QStringList parts;
  for (int k : Keys) parts << QString::number(k);
  return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

// Copies the values as they stand in the database, not as the grid last read them. Lines already
// confirmed are skipped, so confirmed values edited since then are not overwritten by the
// requested ones, and a key given twice does no harm. An empty list returns before any SQL is run.
void ZakConfirmClaimLines(const QList<int>& Keys, int UserCode) {
  if (Keys.isEmpty()) return;
  QStringList sets;
  // Gives "NewNomCode=NomCode,NewDescr=Descr,..." for the SET clause.
  for (const QString& a : QString::fromLatin1(kAttributes).split(QLatin1Char(','))) sets << QStringLiteral("New") + a + QLatin1Char('=') + a;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(true);
  // The keys travel as one text parameter cast to an integer array, so the statement stays the
  // same for any number of lines. COALESCE makes a null Confirm count as unconfirmed; a bare
  // Confirm=0 would pass over such lines.
  q.SQL().Assign({QStringLiteral("UPDATE ZakClaimLst SET Confirm=1,") + sets.join(QLatin1Char(',')) +
                      QStringLiteral(",UserID=:usr,ChgDate=LOCALTIMESTAMP(0)"),
                  QStringLiteral("WHERE Id = ANY (CAST(:keys AS INTEGER[])) AND COALESCE(Confirm,0)=0")});
  q.SetParamValue(QStringLiteral("usr"), Variant(UserCode));
  q.SetParamValue(QStringLiteral("keys"), Variant(KeyArray(Keys)));
  q.ExecSQL();
  q.Close();
}

// ---- TGridZakClmLst ----

TGridZakClmLst::TGridZakClmLst(QWidget* Parent) : TGridZakPage(Parent) {
  setObjectName(QStringLiteral("GridZakClmLst"));
  setWindowTitle(QStringLiteral("Спецификация"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakClaimLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Lst.Id,Lst.IsConfirm DESC");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakClmLst>();
  if (Grid) {
    Grid->SetMultiSelected(true);
    Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
      DrawCell(G, Col, Row, P, R, S);
    };
  }
  // Without the procurement right the button is not created at all, which is why GetCommandEnabled
  // tests the pointer before comparing it.
  if (ZakProcurementRight()) {
    BtnConfirm = AddButton("BtnConfirm", QStringLiteral("Подтвердить"), QStringLiteral("Подтвердить"), 0);
    SetControlTag(BtnConfirm, ControlTag(BtnChange));
    if (DMBmp) DMBmp->AssignItemImage(BtnConfirm, 62, false);
    // Moves the button to stand right after Change. The list is taken before the removal, so at +
    // 1 still indexes the old neighbour. When Change is missing or last, the position is null and
    // Qt appends the action at the end.
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnChange);
    ButtonBar->removeAction(BtnConfirm);
    ButtonBar->insertAction(at >= 0 && at + 1 < now.size() ? now.at(at + 1) : nullptr, BtnConfirm);
    connect(BtnConfirm, &QAction::triggered, this, [this] { RunCommand([this] { ConfirmMarked(); }); });
  }
  CollectActions();
  TActionSet actions;
  GetActions(actions);
  // GetOrderBy returns one fixed order that keeps the two versions of a line together and the
  // totals at the bottom, so sorting is taken out of the available actions.
  actions.reset(size_t(actSort));
  SetActions(actions);
}

TFldsRec* TGridZakClmLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Owner is ignored: the new record is not tied to it.
  return new TLogRecAvto(QStringLiteral("ZakClaimLst"), QStringLiteral("Id"), CurrentDatabaseName());
}

// The base runs first and receives Action by reference, so the defaults go in only if the action
// is still an addition afterwards. HdrCode ties the new line to the claim being shown;
// PrepareQuery selects by that column, so a line without it would not appear here.
void TGridZakClmLst::CheckAction(int& Action, const Variant& Key) {
  TGridZakPage::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(OwnerCode());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Quantity"))) f->SetAsInteger(1);
}

// Rebuilds the temporary table from the claim's stored lines and then opens the query on it. The
// order of steps matters: both versions are inserted, then totalled, then the duplicates are
// removed.
void TGridZakClmLst::PrepareQuery() {
  const QString m = SqlIntLiteral(OwnerCode());
  const QString cols = QString::fromLatin1(kAttributes);
  QStringList news;
  for (const QString& a : cols.split(QLatin1Char(','))) news << QStringLiteral("Lst.New") + a;
  // A requested row equal to its confirmed one is not shown twice.
  QStringList same;
  // IS NOT DISTINCT FROM treats two nulls as equal. A plain = would yield null for them, and the
  // duplicate row would stay.
  for (const char* a : {"NomCode", "Descr", "COSGU", "OKDP", "Ord", "Model", "EDIzm", "Quantity", "Cost", "SumAll"})
    same << QStringLiteral("Dst.%1 IS NOT DISTINCT FROM Src.%1").arg(QLatin1String(a));
  for (const char* a : {"Cbc", "OKPD"}) same << QStringLiteral("COALESCE(Dst.%1,'')=COALESCE(Src.%1,'')").arg(QLatin1String(a));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A temporary table lasts as long as the database session, so one left by an earlier opening
  // would make the CREATE fail.
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE tmp_ZakClmLst (IsAll SMALLINT NULL, Id INT NULL, IsConfirm SMALLINT NULL,"
                                  " Confirm SMALLINT NULL, NomCode INT NULL, Descr VARCHAR(255) NULL, COSGU VARCHAR(3) NULL,"
                                  " Cbc VARCHAR(25) NULL, OKDP VARCHAR(7) NULL, Ord INT NULL, OKPD VARCHAR(12) NULL,"
                                  " Model VARCHAR(15) NULL, EDIzm INT NULL, Quantity NUMERIC(19,3) NULL, Cost NUMERIC(19,4) NULL,"
                                  " SumAll NUMERIC(19,4) NULL, UserID INT NULL, ChgDate TIMESTAMP(3) NULL)")});
    // Both inserts below use this column list, so their SELECTs must deliver IsAll, Id, IsConfirm,
    // Confirm, the attributes in kAttributes order, then user and date.
    const QString target = QStringLiteral("INSERT INTO tmp_ZakClmLst (IsAll,Id,IsConfirm,Confirm,") + cols + QStringLiteral(",UserID,ChgDate)");
    // The requested version of every line, marked IsConfirm=0. Confirm is carried along unchanged,
    // so this row also knows whether its line has a confirmed version.
    RunQueryLines(&q, false,
                  {target, QStringLiteral("SELECT 0,Lst.Id,0,Lst.Confirm,Lst.") + cols.split(QLatin1Char(',')).join(QStringLiteral(",Lst.")) +
                               QStringLiteral(",Lst.UserID,Lst.ChgDate"),
                   QStringLiteral("FROM ZakClaimLst Lst WHERE Lst.HdrCode=") + m});
    // The confirmed version under the same Id, marked IsConfirm=1, with the "New" columns put in
    // the places of the plain ones. A null Confirm fails the <>0 test, so such a line gets no
    // second row.
    RunQueryLines(&q, false,
                  {target, QStringLiteral("SELECT 0,Lst.Id,1,Lst.Confirm,") + news.join(QLatin1Char(',')) + QStringLiteral(",Lst.UserID,Lst.ChgDate"),
                   QStringLiteral("FROM ZakClaimLst Lst WHERE Lst.HdrCode=") + m + QStringLiteral(" AND Lst.Confirm<>0")});
    // Totals come before the duplicates are deleted, so the requested total still counts them.
    // With line A requested and confirmed alike at 100 and line B only requested at 50, the totals
    // are 150 requested and 100 confirmed, although A's requested row then disappears. HAVING
    // drops a total that is zero or null, so a claim without lines gets no totals row.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO tmp_ZakClmLst (IsAll,IsConfirm,SumAll) SELECT 1,IsConfirm,SUM(SumAll) FROM tmp_ZakClmLst"
                                  " GROUP BY IsConfirm HAVING SUM(SumAll)<>0")});
    // Joins the table to itself by Id and removes the requested row when every compared attribute
    // matches the confirmed one. A single difference keeps both rows. The IsAll tests keep totals
    // out of the comparison.
    RunQueryLines(&q, false,
                  {QStringLiteral("DELETE FROM tmp_ZakClmLst Dst USING tmp_ZakClmLst Src WHERE Dst.IsConfirm=0 AND Src.IsConfirm<>0"
                                  " AND Dst.Id=Src.Id AND Dst.IsAll=0 AND Src.IsAll=0 AND ") +
                   same.join(QStringLiteral(" AND "))});
    // Opened last, because the SELECT of BuildQuery reads the temporary table filled above.
    PrepareAndOpenQuery();
  });
}

// Replaces the whole SQL text after the base has run. The reference tables are joined from the
// left so that lines with an unknown item, unit or user stay in the result, as do the totals rows,
// whose codes are all null.
void TGridZakClmLst::BuildQuery() {
  TGridZakPage::BuildQuery();
  QString order;
  GetOrderBy(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Lst.Id,Lst.IsAll,Lst.IsConfirm,Lst.Confirm,Nom.Name NomName,Lst.Quantity,Lst.Cost,"),
                         QStringLiteral("UnitSymbol(Ei.StdName,Ei.Shifr) EiShifr,Lst.Descr,Lst.COSGU,Lst.Cbc,Lst.OKDP,Lst.Ord,Lst.OKPD,Lst.Model,Lst.SumAll,"),
                         QStringLiteral("Usr.Comm UsrName,Lst.ChgDate"), QStringLiteral("FROM tmp_ZakClmLst Lst"),
                         SqlLeftJoinReference(QStringLiteral("Ei"), QStringLiteral("Lst.EDIzm")),
                         SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.keyNom=Lst.NomCode")),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Lst.UserID"), QStringLiteral("ORDER BY ") + order});
}

// Each entry is caption, field and width. NomName, EiShifr and UsrName are aliases given in
// BuildQuery and must match the names there.
void TGridZakClmLst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Наименование;NomName;30") << QStringLiteral("ОКДП;Lst.OKDP;7") << QStringLiteral("Приказ;Lst.Ord;7")
       << QStringLiteral("ОКПД;Lst.OKPD;12") << QStringLiteral("КОСГУ;Lst.COSGU;7") << QStringLiteral("Код бюдж.класс.;Lst.Cbc;18")
       << QStringLiteral("Кол-во;Lst.Quantity;8") << QStringLiteral("Ед.изм.;EiShifr;8") << QStringLiteral("Цена за единицу;Lst.Cost;12")
       << QStringLiteral("Сумма;Lst.SumAll;12") << QStringLiteral("Характеристики;Lst.Descr;40")
       << QStringLiteral("Марка/модель;Lst.Model;40") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakClmLst::GetOrderBy(QString& Text) {
  // The order is fixed: per line its confirmed version first, the totals last.
  Text = QStringLiteral("Lst.IsAll,") + DefaultOrder;
}

void TGridZakClmLst::SetupFields(TDataSet* DataSet) {
  TGridZakPage::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Quantity"))) f->SetDisplayFormat(QStringLiteral("###0.###;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("Ord"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  TField* isConfirm = DataSet->FindField(QStringLiteral("IsConfirm"));
  TField* confirm = DataSet->FindField(QStringLiteral("Confirm"));
  // The handlers below need all three fields to tell the kinds of row apart; if one is missing,
  // the rest of the setup is skipped.
  if (!all || !isConfirm || !confirm) return;
  // The requested version of a confirmed line stands indented under the confirmed one.
  auto indented = [isConfirm, confirm] { return isConfirm->AsInteger() == 0 && confirm->AsInteger() != 0; };
  // A totals row has no item, so its name cell carries the caption of the sum instead. The handler
  // reads IsAll and IsConfirm when the text is asked for, thus from the row active at that moment.
  if (TField* f = DataSet->FindField(QStringLiteral("NomName")))
    f->OnGetText = [all, isConfirm, indented](TField& F, QString& Text, bool Display) {
      if (all->AsInteger() == 1)
        Text = isConfirm->AsInteger() != 0 ? QStringLiteral("Подтверждено:") : QStringLiteral("Заявлено:");
      else
        Text = (indented() ? QStringLiteral("  ") : QString()) + F.DefaultText(Display);
    };
  if (TField* f = DataSet->FindField(QStringLiteral("Descr")))
    f->OnGetText = [indented](TField& F, QString& Text, bool Display) {
      Text = (indented() ? QStringLiteral("  ") : QString()) + F.DefaultText(Display);
    };
  ShowZakLastChange(DataSet, QStringLiteral("dd.MM.yyyy"));
}

// Reads an integer from the given dataset row, or from the current one when Row is negative. A
// closed or empty dataset, a missing field and a null all give 0, which callers take as "not a
// total", "requested" or "not confirmed".
int TGridZakClmLst::RowValue(const char* Field, int Row) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  auto read = [ds, Field] {
    TField* f = ds->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  if (Row < 0) return read();
  // Makes Row the active one only while this object lives, so it must stay a named local until the
  // value is read.
  TActiveRowScope scope(*ds, Row);
  return read();
}

// Paints confirmed rows on green and leaves selected, focused, requested and totals rows to the
// default drawing. The grid's row number is translated to a dataset row first. The test for a
// negative row has to come first, since RowValue would take it to mean the current row.
void TGridZakClmLst::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  const int row = G->GridModel()->DataSetRow(Row);
  if (row < 0 || (State & (gdSelected | gdFocused)) || RowValue("IsAll", row) != 0 || RowValue("IsConfirm", row) == 0) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  G->DrawCellStyled(P, {Col, Row}, R, kMoneyGreen, G->palette().color(QPalette::Text), G->font());
}

// Only narrows what the base allows. Both display rows of a line carry the same Confirm, so a
// confirmed line is closed to users without the right whichever of its rows is current.
void TGridZakClmLst::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridZakPage::GetCommandEnabled(Control, Enabled);
  // A confirmed line is the procurement department's to change.
  if (Control == BtnChange || Control == BtnDelete || Control == BtnCopy || (BtnConfirm && Control == BtnConfirm))
    Enabled = Enabled && !OnTotalsRow() && (RowValue("Confirm") == 0 || ZakProcurementRight());
}

// Returns true only when the update was run; a refusal or an empty key list changes nothing. With
// no marks the question speaks of one record.
bool TGridZakClmLst::ConfirmMarked() {
  TAmbDBGrid* grid = DataGrid();
  const int marked = grid ? grid->SelectedRows().Count() : 0;
  if (!AskYesNo(QStringLiteral("Отмечено записей: %1.\nПодтвердить их все?").arg(marked ? marked : 1),
                QStringLiteral("Подтверждение отмеченных"), true))
    return false;
  // Noted before the update so that the grid can be put back on the same line afterwards.
  Variant here;
  GetCurrentKey(here);
  const QList<int> keys = ZakMarkedKeys(*this);
  if (keys.isEmpty()) return false;
  // Without a current workplace object the change is recorded under user code 0.
  ZakConfirmClaimLines(keys, CurrentArm() ? CurrentArm()->GetUserCode() : 0);
  LocateKey(here);
  Reopen();
  DoDataChanged();
  return true;
}

// ---- TFormZakClmLst ----

TFormZakClmLst::TFormZakClmLst(QWidget* Parent) : TFormZakLineBase(Parent) {
  auto* h = new QHBoxLayout(PMain);
  // The panels differ only in field prefix and caption. They must be built before EConfirm, which
  // is placed in the box and layout of the second one.
  BuildPanel(Requested, QString(), QStringLiteral("Заявлено"));
  BuildPanel(Confirmed, QStringLiteral("New"), QStringLiteral("Подтверждено"));
  EConfirm = new TFldCheckBox(Confirmed.Box);
  EConfirm->setObjectName(QStringLiteral("EConfirm"));
  EConfirm->setText(QStringLiteral("Подтвержденно"));
  EConfirm->SetFieldName(QStringLiteral("Confirm"));
  // BuildPanel fills rows 0 to 11 with its twelve editors, so the check box takes row 12. Another
  // editor there means moving this row down.
  static_cast<QGridLayout*>(Confirmed.Box->layout())->addWidget(EConfirm, 12, 0, 1, 3);
  EConfirm->OnClick = [this](QObject*) { ConfirmClick(); };
  // Only the requested description is compulsory: the confirmed one is blank while a line is
  // unconfirmed, since ConfirmClick clears it.
  Requested.EDescr->Required = true;
  h->addWidget(Requested.Box);
  h->addWidget(Confirmed.Box);
  AddControl(PMain, 1);
  resize(1000, 420);
}

// Creates the editors of one panel and stores them in P. The prefix selects the columns: with
// "New" the price editor is named ENewCost and bound to NewCost, without it ECost and Cost.
void TFormZakClmLst::BuildPanel(TPanel& P, const QString& Prefix, const QString& Caption) {
  auto* box = new QGroupBox(Caption, PMain);
  box->setObjectName(Prefix.isEmpty() ? QStringLiteral("PRequested") : QStringLiteral("PConfirmed"));
  P.Box = box;
  auto* grid = new QGridLayout(box);
  int row = 0;
  auto add = [&](auto* Editor, const QString& Label, const char* Name) {
    Editor->setObjectName(QStringLiteral("E") + Prefix + QLatin1String(Name));
    Editor->SetFieldName(Prefix + QLatin1String(Name));
    grid->addWidget(new QLabel(Label, box), row, 0);
    grid->addWidget(Editor, row, 1);
    // Compiled for reference lookups only: they get a label in the third column that shows the
    // name belonging to the chosen code. The other editors leave that column empty.
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Editor)>, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(box);
      name->setObjectName(Editor->objectName() + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(160);
      Editor->SetDisplayControl(name);
      grid->addWidget(name, row, 2);
    }
    ++row;
    return Editor;
  };
  P.ENomCode = add(new TAmbFldRefLookup(box), QStringLiteral("Наименование"), "NomCode");
  P.ESumAll = add(new TFldEdit(box), QStringLiteral("Итого"), "SumAll");
  P.EQuantity = add(new TFldEdit(box), QStringLiteral("Количество"), "Quantity");
  P.EEdIzm = add(new TAmbFldRefLookup(box), QStringLiteral("Ед.изм"), "EdIzm");
  P.ECost = add(new TFldEdit(box), QStringLiteral("Цена"), "Cost");
  P.EOKDP = add(new TFldEdit(box), QStringLiteral("ОКДП"), "OKDP");
  P.EOrd = add(new TFldEdit(box), QStringLiteral("Приказ"), "Ord");
  P.ECOSGU = add(new TAmbFldRefLookup(box), QStringLiteral("КОСГУ"), "COSGU");
  P.EModel = add(new TFldEdit(box), QStringLiteral("Марка/модель"), "Model");
  P.EDescr = add(new TFldEdit(box), QStringLiteral("Характеристика"), "Descr");
  P.ECbc = add(new TFldEdit(box), QStringLiteral("КБК "), "Cbc");
  P.EOKPD = add(new TFldEdit(box), QStringLiteral("ОКПД"), "OKPD");
  grid->setColumnStretch(2, 1);
  P.ENomCode->SetSysNo(5);
  P.EEdIzm->SetSysNo(121);
  P.ECOSGU->SetSysNo(306);
  // These are not typed in: RecalcSums fills the sum, and choosing an item refreshes the other
  // three.
  for (TFldEdit* e : {P.ESumAll, P.EOKDP, P.EOrd, P.EOKPD}) e->setReadOnly(true);
  P.EDescr->WordWrap = true;
  P.ECbc->SetCharCase(ecUpperCase);
  P.ECbc->SetButtonEditStyle(AmbBESCustom);
  TFldEdit* cbc = P.ECbc;
  P.ECbc->OnButtonClick = [cbc](QObject*) { SelectCbcForEdit(cbc, true); };
  // Prefix is captured by copy, because the handlers run long after the string passed to this
  // method is gone. It tells them which half of the record to work on.
  P.ENomCode->OnUpdateRecord = [this, Prefix](QObject*, TFldsRec*, TFldRec*, const QString&) { NomCodeUpdateRecord(Prefix); };
  P.EQuantity->OnUpdateRecord = [this, Prefix](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSums(Prefix); };
  P.ECost->OnUpdateRecord = [this, Prefix](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSums(Prefix); };
  P.EEdIzm->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ApplyModeToControls(); };
}

// Prepares the record before the base receives it. The number format is set on the fields, and the
// loaded price and quantity are remembered so that RecalcSums can tell a real edit from a mere
// update of the same values.
void TFormZakClmLst::SetRecord(TFldsRec* Rec) {
  if (Rec)
    for (const char* q : {"Quantity", "NewQuantity"})
      if (auto* f = dynamic_cast<TFldNumeric*>(Rec->FindField(QLatin1String(q)))) f->DisplayFormat = QStringLiteral("###0.###");
  // Index 0 is the requested pair and 1 the confirmed one; RecalcSums picks its entry in the same
  // way. With no record, null fields are passed.
  for (int i = 0; i < 2; ++i) {
    const QString prefix = i ? QStringLiteral("New") : QString();
    FInputs[i].Remember(Rec ? Rec->FindField(prefix + QStringLiteral("Cost")) : nullptr,
                        Rec ? Rec->FindField(prefix + QStringLiteral("Quantity")) : nullptr);
  }
  TFormZakLineBase::SetRecord(Rec);
}

void TFormZakClmLst::ApplyModeToControls() {
  TFormZakLineBase::ApplyModeToControls();
  // The confirmed values are the procurement department's, and only of a confirmed line.
  const TFldRec* confirm = GetRecord() ? GetRecord()->FindField(QStringLiteral("Confirm")) : nullptr;
  // Needs edit mode, a confirmed line and the procurement right together. A null Confirm counts as
  // unconfirmed.
  const bool on = IsEditMode(Mode) && confirm && !confirm->IsNull() && confirm->GetAsInteger() != 0 && ZakProcurementRight();
  const TPanel& c = Confirmed;
  // The sum, ОКДП, Приказ and ОКПД editors are absent because BuildPanel made them read-only.
  for (QWidget* w : std::initializer_list<QWidget*>{c.ENomCode, c.ECOSGU, c.ECbc, c.EModel, c.EDescr, c.EQuantity, c.EEdIzm, c.ECost})
    w->setEnabled(on);
}

// Goes by the Confirm field of the record, not by the check box itself. Ticking overwrites the
// confirmed values with the requested ones; unticking empties them.
void TFormZakClmLst::ConfirmClick() {
  TFldsRec* rec = GetRecord();
  const TFldRec* confirm = rec ? rec->FindField(QStringLiteral("Confirm")) : nullptr;
  if (!confirm) return;
  if (!confirm->IsNull() && confirm->GetAsInteger() != 0) {
    AssignFieldList(*rec, *rec, QString::fromLatin1(kAttributes), QStringLiteral("New"), QString());
    // The copied sum is the confirmed one until its price or quantity is changed.
    FInputs[1].Remember(rec->FindField(QStringLiteral("NewCost")), rec->FindField(QStringLiteral("NewQuantity")));
  } else {
    // Chosen by name, not from kAttributes, so every field of the record beginning with "New" is
    // emptied, including one added later for another purpose.
    for (TFldRec* f : rec->Fields())
      if (f->FieldName().startsWith(QStringLiteral("New"), Qt::CaseInsensitive)) f->Clear();
  }
  // The values were changed directly in the record, so the editors of the panel have to be told to
  // show them again.
  for (QWidget* w : Confirmed.Box->findChildren<QWidget*>())
    if (auto* e = qobject_cast<TAmbEditCustom*>(w)) e->ShowFieldValue();
  // Confirm decides whether the panel is open for editing, so the controls are set again after the
  // click.
  ApplyModeToControls();
}

// Recalculates one half of the record after its price or quantity was updated. If neither differs
// from the remembered pair, the stored sum is left alone, so leaving an editor untouched does not
// alter it.
void TFormZakClmLst::RecalcSums(const QString& Prefix) {
  TFldsRec* rec = GetRecord();
  TFldRec* cost = rec ? rec->FindField(Prefix + QStringLiteral("Cost")) : nullptr;
  TFldRec* qty = rec ? rec->FindField(Prefix + QStringLiteral("Quantity")) : nullptr;
  TFldRec* sum = rec ? rec->FindField(Prefix + QStringLiteral("SumAll")) : nullptr;
  TZakLineInputs& inputs = FInputs[Prefix.isEmpty() ? 0 : 1];
  if (!cost || !qty || !sum || !inputs.Changed(cost, qty)) return;
  const Quantity q = qty->IsNull() ? Quantity() : Quantity::Parse(qty->GetAsString());
  const TZakLineSums r = ZakLineRecalc(cost->IsNull() ? Currency() : cost->GetAsCurrency(), q);
  sum->SetAsCurrency(r.SumAll);
  // The calculation returns a price as well as a sum, and both are written back.
  cost->SetAsCurrency(r.Cost);
  // Remembered after the price is written back, so the next call compares with the price now in
  // the record and does not take this adjustment for an edit by the user.
  inputs.Remember(cost, qty);
  const TPanel& p = Prefix.isEmpty() ? Requested : Confirmed;
  p.ESumAll->ShowFieldValue();
  p.ECost->ShowFieldValue();
}

// Brings the chosen item's data into the same half of the record, then refreshes the editors that
// depend on it. A false result means there is nothing to refresh. The helper is also told whether
// the unit editor is visible.
void TFormZakClmLst::NomCodeUpdateRecord(const QString& Prefix) {
  const TPanel& p = Prefix.isEmpty() ? Requested : Confirmed;
  if (!ZakLineTakeNomenclature(GetRecord(), Prefix, p.ENomCode, p.EEdIzm->isVisible())) return;
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{p.EEdIzm, p.EOKDP, p.EOrd, p.EOKPD, p.EDescr}) e->ShowFieldValue();
}

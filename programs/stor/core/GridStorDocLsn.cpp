/*
 * Shows and edits the lines of one warehouse document in a grid whose columns, SQL and buttons
 * follow the document type's integer flags. A single line goes through the line form, with
 * CheckAction filling its defaults and saving the header where needed. The bulk commands check or
 * save the header, let the user choose acts, an invoice or cards, and hand the choice to free
 * functions that insert the lines in one transaction and return their keys. The handlers then pass
 * on the last key, reopen the grid and notify the owner. A small dialog at the end collects
 * accounts, an operation and a budget code for changing the selected lines together.
 */
#include "GridStorDocLsn.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "BuhCombos.h"
#include "AmbFldRefLookup.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "AmbError.h"
#include "AmbUtils.h"
#include "BilCustomSection.h"
#include "StorUtils.h"
#include "Workplace.h"
#include "FormAllPrizn.h"
#include "FormString.h"
#include "GridBilRefs.h"
#include "GridSMLsnEdit.h"
#include "ProvDiffCostForm.h"
#include "GridStorCard.h"
#include "StrUtils.h"
#include "StorBill.h"
#include "FormFromMFCard.h"
#include "RefDepend.h"
#include "FormStorLsn.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <cmath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace {

// Passed as the system number to both account lookups of the mass change dialog, so credit and
// debit are chosen from the same reference.
constexpr int kChartRefNo = 110;
constexpr int kOperRefNo = 126;

}  // namespace

// The buttons that depend on the document type are created hidden, because no type is known yet.
// UpdateCommands shows them later according to FType.
TGridStorDocLsn::TGridStorDocLsn(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridStorDocLsn"));
  setWindowTitle(QStringLiteral("Номенклатура"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("storlsn");
  KeyFields = QStringLiteral("keylsn");
  DefaultOrder = QStringLiteral("nt.keylsn");
  SetMasterField(QStringLiteral("keydoc"));
  MasterWithFirstRow = true;
  TActionSet actions;
  GetActions(actions);
  // Copying is taken out of the offered actions here, although CheckAction still has a branch that
  // prepares a copied line.
  actions.reset(size_t(actCopy));
  SetActions(actions);
  auto* count = new QWidget(this);
  count->setObjectName(QStringLiteral("PnlShowSums"));
  auto* h = new QHBoxLayout(count);
  h->setContentsMargins(4, 2, 4, 2);
  h->addWidget(new QLabel(QStringLiteral(" Кол-во "), count));
  EShowCount = new QLabel(count);
  EShowCount->setObjectName(QStringLiteral("EShowCount"));
  h->addWidget(EShowCount);
  h->addStretch(1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(count);
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  nChgSel = AddMenuItem(nUtil, "nChgSel", QStringLiteral("Изменение выделенных"), 2000);
  connect(nChgSel, &QAction::triggered, this, [this] { RunCommand([this] { nChgSelClick(); }); });
  BtnFromMF = AddButton("BtnFromMF", QStringLiteral("Из осн.ср-в"), QStringLiteral("Строки из карточек основных средств"), 0);
  connect(BtnFromMF, &QAction::triggered, this, [this] { RunCommand([this] { BtnFromMFClick(); }); });
  BtnFromMF->setVisible(false);
  BtnAllPrizn = AddButton("BtnAllPrizn", QStringLiteral("Осн.ср-во"), QStringLiteral("Основные ср-ва для всех позиций"), 0);
  connect(BtnAllPrizn, &QAction::triggered, this, [this] { RunCommand([this] { BtnAllPriznClick(); }); });
  BtnAllPrizn->setVisible(false);
  // Builds one hidden button per way of making lines from cards. Kind is captured by value because
  // the click comes long after this lambda's argument is gone, and it travels as an int since that
  // is what CardLinesClick takes.
  const auto cards = [this](const char* Name, const QString& Caption, TCardLines Kind) {
    QAction* a = AddButton(Name, Caption, Caption, 0);
    connect(a, &QAction::triggered, this, [this, Kind] { RunCommand([this, Kind] { CardLinesClick(int(Kind)); }); });
    a->setVisible(false);
    return a;
  };
  BtnReval = cards("BtnReval", QStringLiteral("Переоценка"), TCardLines::Revalue);
  BtnMove = cards("BtnMove", QStringLiteral("Перемещение"), TCardLines::Transfer);
  BtnToMF = cards("BtnToMF", QStringLiteral("В осн.ср-ва"), TCardLines::ToAssets);
  BtnAddMarked = cards("BtnAddMarked", QStringLiteral("Доб.по отмеч."), TCardLines::FromMarked);
  BtnAddBill = AddButton("BtnAddBill", QStringLiteral("Доб.по СФ"), QStringLiteral("Добавить строки счета-фактуры"), 0);
  connect(BtnAddBill, &QAction::triggered, this, [this] { RunCommand([this] { BtnAddBillClick(); }); });
  BtnAddBill->setVisible(false);
  BtnSmLsn = AddButton("BtnSmLsn", QStringLiteral("С актов"), QStringLiteral("Списание материалов по актам выполненных работ"), 0);
  connect(BtnSmLsn, &QAction::triggered, this, [this] { RunCommand([this] { BtnSmLsnClick(); }); });
  BtnSmLsn->setVisible(false);
  BtnPrvDiff = AddButton("BtnPrvDiff", QStringLiteral("Разница цен"), QStringLiteral("Проводки по разнице цен"), 0);
  connect(BtnPrvDiff, &QAction::triggered, this, [this] { RunCommand([this] { BtnPrvDiffClick(); }); });
  BtnPrvDiff->setVisible(false);
  CollectActions();
  // Change and delete follow the current row.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(900, 300);
}

TGridStorDocLsn::~TGridStorDocLsn() = default;

// Yields null when the master record is absent or of another class, so callers test the result
// before using it.
TStorDocRec* TGridStorDocLsn::Doc() const { return dynamic_cast<TStorDocRec*>(MasterRecord); }

// For callers that cannot go on without a type: it throws where TypeInt quietly answers 0.
TStorDocType* TGridStorDocLsn::DocType() const {
  if (!FType) throw EAmbError(QStringLiteral("Тип документа не определен"));
  return FType;
}

// A missing type reads as 0 for each flag, so the optional columns and joins simply drop out
// before SetDocType has been called.
int TGridStorDocLsn::TypeInt(const char* Name) const { return FType ? FType->IntOf(QLatin1String(Name)) : 0; }

// The column set is derived from the type's flags, so a new type asks for the columns to be
// rebuilt. Clearing the type leaves the present columns alone.
void TGridStorDocLsn::SetDocType(TStorDocType* Type) {
  FType = Type;
  if (Type) SetRebuildColumns(true);
}

TFldsRec* TGridStorDocLsn::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorLsnRec(CurrentDatabaseName());
}

TFormClass TGridStorDocLsn::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormStorLsn>();
}

// The order chosen in the base grid wins. Only a blank one falls back to the line key, which is
// the order in which the lines were numbered.
void TGridStorDocLsn::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

// Each entry is "title;field;width", some with an index as a fourth part. The fields named here
// must be selected by BuildQuery under the same flag, so a change in one method needs the matching
// change in the other.
void TGridStorDocLsn::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Наименование;namesrc;20;1");
  if (TypeInt("nlg") != 0) List << QStringLiteral("н.отд.;pnlg;6;0");
  List << QStringLiteral("Ед.изм.;pDName;15;2") << QStringLiteral("Кол-во;cntpac;10;3");
  if (TypeInt("CntSrc") != 0) List << QStringLiteral("Ед.изм.вх.;pSName;15;12") << QStringLiteral("Кол-во.вх.;cpacsrc;8;5");
  // The new-name column exists only where both sides are one card file.
  const bool sameFiles = FType && FType->SrcCardDef() == FType->DstCardDef();
  // Type is the flag in the document type's record that turns a column on. WithName and Without
  // are the indexes used with and without the new-name column, and -1 leaves the column out. With
  // costdst set, the price gets index 15 and the sum 16 when both sides share a card file,
  // otherwise 14 and 15.
  struct Col {
    const char *Type, *Title, *Field;
    int Width, WithName, Without;
  } cols[] = {{"nomcode", "Наимен.вых.", "namedst", 15, 12, -1}, {"costdst", "Цена", "costdst", 12, 15, 14},
              {"costdst", "Сумма", "SumDst", 12, 16, 15},        {"CostSrc", "Цена вх.", "CostSrc", 12, 17, 16},
              {"CostSrc", "Сумма вх.", "SumSrc", 12, 18, 17},    {"acclstsrc", "Кредит", "accsrc", 12, 19, 18}};
  if (FType)
    for (const TFldRec* f : FType->Record()->Fields()) {
      // Flags are integer fields, so null values and fields of other types are passed over before
      // the value is read.
      if (f->IsNull() || (f->DataType() != ftInteger && f->DataType() != ftSmallint)) continue;
      if (f->GetAsInteger() == 0) continue;
      // The search goes on after a match because one flag can bring in two columns: costdst adds
      // both the price and the sum.
      for (const Col& c : cols) {
        if (f->FieldName().compare(QLatin1String(c.Type), Qt::CaseInsensitive) != 0) continue;
        const int index = sameFiles ? c.WithName : c.Without;
        if (index < 0) continue;
        List << QStringLiteral("%1;%2;%3;%4").arg(QString::fromUtf8(c.Title), QLatin1String(c.Field)).arg(c.Width).arg(index);
      }
    }
  List << QStringLiteral("Инв.№;InvNum;10") << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("Комментарий;Comm;20;50")
       << QStringLiteral("КБК;Cbc;20;50");
  if (FType && FType->DstShowsLocations()) List << QStringLiteral("Местоположения;Mesto;15");
}

// The base version runs first, then its SQL text is replaced as a whole at the end. The optional
// fields and their joins hang on the same flags: namedst needs the dst join under NomCode, and
// pSName the psrc join under CntSrc. Dropping a join without its fields would make the statement
// fail.
void TGridStorDocLsn::BuildQuery() {
  TGridTools::BuildQuery();
  // Without the reference the query still returns a RegName column, holding NULL, so the grid
  // column of that name keeps its field.
  QString regName = QStringLiteral("NULL");
  TCustomRef* cou = FindRefByNumber(kCouRef);
  if (cou) regName = cou->QualifiedName(QStringLiteral("Reg"));
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("nt.keylsn,nt.doccode,nt.cardsrc,nt.carddst,nt.Mesto,"),
                  QStringLiteral("nt.nomsrc,src.name namesrc,src.shifr shifrsrc,"), QStringLiteral("nt.edpdst,nt.cnt,nt.cntpac,nt.sumprov,"),
                  QStringLiteral("nt.Comm,"), QStringLiteral("nt.InvNum,nt.Reg,") + regName + QStringLiteral(" RegName,"),
                  QStringLiteral("CASE COALESCE(nt.persnlg,0) WHEN 0 THEN '' ELSE '*' END pnlg")};
  if (TypeInt("NomCode")) sql << QStringLiteral(",nt.nomdst,dst.name namedst");
  if (TypeInt("CntSrc")) sql << QStringLiteral(",nt.cntsrc,nt.cpacsrc");
  if (TypeInt("AccLstSrc")) sql << QStringLiteral(",nt.accsrc");
  if (TypeInt("AccLstDst")) sql << QStringLiteral(",nt.accdst");
  if (TypeInt("AccLstSrc") || TypeInt("AccLstDst")) sql << QStringLiteral(",nt.Cbc");
  else sql << QStringLiteral(",nt.Cbc");
  // The source unit name comes from the psrc alias, which is joined further down under this same
  // flag.
  if (TypeInt("CntSrc")) sql << QStringLiteral(",nt.edpsrc,nt.pacsrc,UnitSymbol(psrc.StdName,psrc.name) pSname");
  sql << QStringLiteral(",nt.pacdst,UnitSymbol(pdst.StdName,pdst.name) pDname");
  if (TypeInt("CostSrc")) sql << QStringLiteral(",nt.CostSrc,nt.SumSrc");
  if (TypeInt("CostDst")) sql << QStringLiteral(",nt.costdst,nt.SumDst");
  sql << QStringLiteral("FROM storlsn nt");
  if (cou) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("nt.Reg"));
  sql << QStringLiteral("LEFT OUTER JOIN nomenclature src ON src.keynom=nt.nomsrc");
  if (TypeInt("NomCode")) sql << QStringLiteral("LEFT OUTER JOIN nomenclature dst ON dst.keynom=nt.nomdst");
  if (TypeInt("CntSrc")) sql << QStringLiteral("LEFT OUTER JOIN reference psrc ON psrc.code=nt.pacsrc");
  sql << QStringLiteral("LEFT OUTER JOIN reference pdst ON pdst.code=nt.pacdst");
  // The grid is limited to the lines of the master document by its key, written into the text as a
  // literal.
  sql << QStringLiteral("WHERE nt.doccode=") + SqlIntLiteral(FieldIntOf(MasterRecord, "keydoc"));
  QString order;
  GetOrderBy(order);
  if (!order.trimmed().isEmpty()) sql << QStringLiteral("ORDER BY ") + order;
  qSelect->SQL().Assign(sql);
}

// Prepares DataRec for the action and may refuse it by setting Action to actNone, which callers
// must test afterwards. The header is validated before the defaults are copied from it, and saved
// last if the fields that the card procedures read have changed.
void TGridStorDocLsn::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone || !DataRec) return;
  // Deleting and viewing are let through with a header that does not validate. Adding, changing
  // and copying are not.
  if ((Action == actAdd || Action == actChange || Action == actCopy) && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  const int kind = FType ? FType->Kind() : 0;
  // A copied line gets the user's own centre just as a new one does, instead of keeping the centre
  // of the line it was copied from.
  if (Action == actAdd || Action == actCopy) SetFieldOf(DataRec, "Reg", Variant(OwnCouNo()));
  if (Action == actAdd) {
    // A ratio of 1 means that one package is one base unit, so the package count and the base
    // count start out equal.
    SetFieldOf(DataRec, "edpsrc", Variant(1));
    SetFieldOf(DataRec, "edpdst", Variant(1));
    SetFieldOf(DataRec, "DefCode", Variant(FType ? FType->Key() : 0));
    SetFieldOf(DataRec, "doccode", Variant(FieldIntOf(MasterRecord, "keydoc")));
    SetFieldOf(DataRec, "carddef", Variant(kind));
    // The accounts, operation and budget code of a new line start as those of the header. The user
    // can then override them on the line.
    SetFieldOf(DataRec, "accsrc", Variant(FieldTextOf(MasterRecord, "accsrc").trimmed()));
    SetFieldOf(DataRec, "accdst", Variant(FieldTextOf(MasterRecord, "accdst").trimmed()));
    SetFieldOf(DataRec, "oper", Variant(FieldIntOf(MasterRecord, "mainoper")));
    SetFieldOf(DataRec, "BudCode", Variant(FieldIntOf(MasterRecord, "BudCode")));
  } else {
    // An existing or copied line keeps its own accounts and operation. Just the kind is brought in
    // step with the current document type.
    SetFieldOf(DataRec, "carddef", Variant(kind));
  }
  // The card procedures read the header's date, persons and warehouses from the table.
  if (Action == actAdd || Action == actChange || Action == actDelete || Action == actCopy)
    if (TStorDocRec* doc = Doc(); doc && doc->FieldsChanged(QStringLiteral("DateReg,rspsrc,rspdst,sklsrc,skldst")) && !SaveMaster())
      Action = actNone;
}

// Writes the same doccode link that CheckAction sets for a new line, taking the key from the
// master record as it stands at the time of the call.
void TGridStorDocLsn::TakeMasterKey(TFldsRec* Row) { SetFieldOf(Row, "doccode", Variant(FieldIntOf(MasterRecord, "keydoc"))); }

// The range test relies on the action constants from actAdd to actView being consecutive. Anything
// outside that range is left to the base class.
bool TGridStorDocLsn::ShowEditForm(int Action, TAmbForm* Form) {
  if (Action < actAdd || Action > actView) return TGridTools::ShowEditForm(Action, Form);
  return TFormStorLsn::EditLine(this, Action, TypeInt("nlg") != 0, Doc(), DataRec, Form);
}

// Each test narrows the answer of the base class with "and", so a command that the base class has
// disabled is not enabled again here.
void TGridStorDocLsn::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // A budget code of 0 counts as no budget, and then the commands that add lines are off.
  const bool budget = FieldIntOf(MasterRecord, "BudCode") != 0;
  if (Control == FindActionControl(actAdd)) Enabled = Enabled && budget;
  // The commands that add lines need the document's budget as adding does.
  if (Control == BtnReval || Control == BtnMove || Control == BtnToMF || Control == BtnAddMarked || Control == BtnFromMF || Control == BtnSmLsn)
    Enabled = Enabled && budget;
  // Only a document without lines takes an invoice's.
  if (Control == BtnAddBill) {
    // A grid that is absent or not open counts as one without lines, so the button does not stay
    // off before the first load.
    TDataSet* ds = GetDataSet();
    Enabled = Enabled && (!ds || !ds->Active() || ds->IsEmpty());
  }
  if (Control == FindActionControl(actChange) || Control == FindActionControl(actDelete)) {
    TDataSet* ds = GetDataSet();
    // The change and delete commands follow the centre of the current row. If the grid is empty,
    // closed or lacks a Reg field, the base class's answer stands.
    if (ds && ds->Active() && !ds->IsEmpty())
      if (TField* reg = ds->FindField(QStringLiteral("Reg"))) Enabled = Enabled && CouAllowed(reg->AsInteger());
  }
}

// Chooses the visible buttons from the sides the type has. A type with a source only and both
// prices editable shows revaluation, movement, transfer to assets and adding by marks, but not the
// two commands that need a receiving side alone. The base call comes first because the state of
// the change and add actions is read right after it.
void TGridStorDocLsn::UpdateCommands() {
  TGridTools::UpdateCommands();
  QObject* change = FindActionControl(actChange);
  auto* act = qobject_cast<QAction*>(change);
  // The mass change is offered only while the change action is both visible and enabled, so it
  // follows the rights on the current row as well.
  const bool on = act && act->isVisible() && act->isEnabled() && TypeInt("AccLstSrc") != 0;
  nChgSel->setEnabled(on);
  nUtil->menuAction()->setVisible(on);
  auto* add = qobject_cast<QAction*>(FindActionControl(actAdd));
  BtnFromMF->setVisible(add && add->isVisible() && FType && FType->HasDst() && !FType->HasSrc());
  BtnAllPrizn->setVisible(act && act->isVisible() && FType && FType->ApDefCount() > 0);
  const bool adding = add && add->isVisible() && FType;
  const bool prices = adding && FType->CostSrcEditable() && FType->CostDstEditable();
  BtnReval->setVisible(prices && FType->HasSrc());
  BtnMove->setVisible(adding && FType->HasSrc());
  BtnToMF->setVisible(prices && FType->HasSrc() && !FType->HasDst());
  BtnAddMarked->setVisible(adding && FType->HasSrc() && !FType->HasDst());
  BtnAddBill->setVisible(adding && FType->HasDst() && !FType->HasSrc());
  // The hook is optional: it is tested before the call, and an unset one keeps the button hidden.
  BtnSmLsn->setVisible(adding && StorActHooks::ActsInUse && StorActHooks::ActsInUse());
  BtnPrvDiff->setVisible(act && act->isVisible() && FType && TypeInt("accsrc") != 0 && FType->CostSrcEditable() && FType->CostDstEditable());
}

// Adds up the receiving sum less the source sum over the loaded lines and shows it while the user
// chooses a template. With lines of 120 against 100 and 50 against 55 the difference is 20 - 5 =
// 15. The chosen template is stored in the header, and no line is changed.
void TGridStorDocLsn::BtnPrvDiffClick() {
  TStorDocRec* doc = Doc();
  if (!doc || !ValidateMaster()) return;
  Currency diff;
  if (TDataSet* ds = GetDataSet(); ds && ds->Active()) {
    // The loop moves the data set's current row. The bookmark brings the user's row back, and the
    // controls stay disabled until then so the grid does not follow the scan.
    const TBookmark here = ds->GetBookmark();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const auto sum = [ds](const char* Name) {
        TField* f = ds->FindField(QLatin1String(Name));
        // A sum that is null, or that the query left out because the type lacks the price flag,
        // counts as zero.
        return f && !f->IsNull() ? f->AsCurrency() : Currency();
      };
      diff += sum("SumDst") - sum("SumSrc");
    }
    ds->GotoBookmark(here);
    ds->EnableControls();
  }
  // Starts the dialog at the template already in the header. The dialog writes the new choice back
  // into this variable.
  int tmpl = FieldIntOf(doc, "PrvDiff");
  if (!EditPrvDiffTemplate(diff, tmpl)) return;
  SetFieldOf(doc, "PrvDiff", Variant(tmpl));
  // The template goes with the header; the entries page builds the entries from it.
  if (!SaveMaster()) return;
  if (OnDataChanged) OnDataChanged(this);
}

// Writes off materials taken from acts of completed work. CheckAction is called as for a new line
// in order to validate the header and save it if necessary. The inserted lines are built by
// AddLinesFromActs from their own records, not from DataRec.
void TGridStorDocLsn::BtnSmLsnClick() {
  TStorDocRec* doc = Doc();
  if (!FType || !doc) return;
  int action = actAdd;
  CheckAction(action, Variant());
  // CheckAction reports a refusal by changing the action, so anything but actAdd ends the command.
  if (action != actAdd) return;
  TGridSMLsnEdit chooser(nullptr);
  chooser.SetDocType(FType->Key());
  TActWriteOffDoc d;
  // The chooser gets a plain copy of the header values it needs, so it does not work on the
  // document record itself.
  d.KeyDoc = FieldIntOf(doc, "KeyDoc");
  d.RspSrc = FieldIntOf(doc, "RspSrc");
  d.SklSrc = FieldIntOf(doc, "SklSrc");
  d.AccSrc = FieldTextOf(doc, QStringLiteral("AccSrc")).trimmed();
  d.AccDst = FieldTextOf(doc, QStringLiteral("AccDst")).trimmed();
  d.MainOper = FieldIntOf(doc, "MainOper");
  chooser.SetDocument(d);
  chooser.DocReg = FieldIntOf(doc, "Reg");
  if (chooser.Execute() != 1 || !chooser.Materials()) return;
  const std::vector<int> added = AddLinesFromActs(*FType, *doc, chooser.Materials()->Rows());
  if (added.empty()) return;
  // The key is handed over before the reopen because the rows loaded now were read before the
  // insert and do not contain it.
  LocateKey(Variant(added.back()));
  Reopen();
  if (OnDataChanged) OnDataChanged(this);
}

// Inserts one line per act row, each with a link back to the act, inside a single transaction. On
// an EAmbError the message is shown and an empty list returned, even if some keys had been
// collected. An empty result can also mean that all rows were skipped.
std::vector<int> AddLinesFromActs(const TStorDocType& Type, const TFldsRec& Doc, const std::vector<TActMaterialRow>& Rows) {
  std::vector<int> added;
  const QString db = CurrentDatabaseName();
  TAmbQuery q;
  PrepareLineQuery(q, db);
  const int docKey = FieldIntOf(&Doc, "KeyDoc");
  try {
    RunInTransaction(&q, [&] {
      for (const TActMaterialRow& r : Rows) {
        // A type with a source side takes goods from a card, so a row without one is passed over.
        // The other rows are still added.
        if (Type.HasSrc() && r.CardSrc == 0) continue;
        TStorLsnRec line(db);
        line.ClearValues();
        // The base counts set below are products of packages and ratio: CPacSrc 3 with EdpSrc 12
        // stores CntSrc 36. Cnt is formed in the same way from CntPac and EdpDst.
        const auto set = [&line](const char* Name, const Variant& V) { SetFieldOf(line, QLatin1String(Name), V); };
        // Prices and sums are stored as Currency instead of passing through a double like the
        // quantities. A field that the record lacks is skipped.
        const auto money = [&line](const char* Name, Currency C) {
          if (TFldRec* f = line.FindField(QLatin1String(Name))) f->SetAsCurrency(C);
        };
        set("DefCode", Variant(Type.Key()));
        set("DocCode", Variant(docKey));
        set("CardDef", Variant(Type.Kind()));
        set("BudCode", Variant(FieldIntOf(&Doc, "BudCode")));
        set("CardSrc", Variant(r.CardSrc));
        set("NomSrc", Variant(r.NomSrc));
        set("PacSrc", Variant(r.PacSrc));
        set("CPacSrc", Variant(r.CPacSrc.ToDouble()));
        set("EdpSrc", Variant(r.EdpSrc.ToDouble()));
        set("CntSrc", Variant(r.CPacSrc.ToDouble() * r.EdpSrc.ToDouble()));
        money("CostSrc", r.CostSrc);
        money("SumSrc", r.SumSrc);
        set("CardDst", Variant(r.CardDst));
        set("NomDst", Variant(r.NomDst));
        set("PacDst", Variant(r.PacDst));
        set("CntPac", Variant(r.CntPac.ToDouble()));
        set("EdpDst", Variant(r.EdpDst.ToDouble()));
        set("Cnt", Variant(r.CntPac.ToDouble() * r.EdpDst.ToDouble()));
        money("CostDst", r.CostDst);
        money("SumDst", r.SumDst);
        set("AccSrc", Variant(r.AccSrc));
        set("AccDst", Variant(r.AccDst));
        set("Oper", Variant(r.Oper));
        // The parts are optional except the last one. For act number 15 without a date the text
        // becomes "№ 15 (Списание с акта выполненных работ)".
        QStringList comm;
        if (!r.ActRegNum.trimmed().isEmpty()) comm << QStringLiteral("№ ") + r.ActRegNum.trimmed();
        if (r.ActRegDate > TDateTime()) comm << QStringLiteral("от ") + DateToStrDmy(r.ActRegDate);
        comm << QStringLiteral("(Списание с акта выполненных работ)");
        set("Comm", Variant(comm.join(QLatin1Char(' '))));
        // A failed insert is turned into an exception so that the whole batch stops, not just this
        // line.
        if (!line.Insert()) throw EAmbError(QStringLiteral("Невозможно добавить запись"));
        // The key is read from the record after the insert, because the link row below has to
        // refer to it.
        const int key = line.FieldByName(QStringLiteral("KeyLsn"))->GetAsInteger();
        // The link is written in the same transaction as its line. It names the act's header and
        // row and the number of units taken.
        RunQueryLines(&q, false,
                      {QStringLiteral("INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (") + SqlIntLiteral(docKey) +
                       QLatin1Char(',') + SqlIntLiteral(key) + QStringLiteral(",'smlsn',") + SqlIntLiteral(r.ActHdrCode) + QLatin1Char(',') +
                       SqlIntLiteral(r.ActKeyLsn) + QLatin1Char(',') + SqlFloatLiteral(r.Units.ToDouble()) + QLatin1Char(')')});
        added.push_back(key);
      }
    });
  } catch (const EAmbError& e) {
    ShowMessage(e.Message());
    return {};
  }
  return added;
}

// Order matters here: test for a linked invoice, choose one, copy its totals to the header, save
// the header, insert the lines. The test at the start spares the user a useless choice.
// AddLinesFromBill repeats it under a row lock, since another user may link an invoice while the
// list is open.
void TGridStorDocLsn::BtnAddBillClick() {
  TStorDocRec* doc = Doc();
  if (!FType || !doc) return;
  const int key = FieldIntOf(MasterRecord, "keydoc");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The join to bill leaves out references whose invoice no longer exists.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(*) FROM BillRefs Ref JOIN bill Bil ON Bil.KeyBill=Ref.KeyBill WHERE Ref.Tbl_Id=") + SqlStrLiteral(kStorDocTable) +
                 QStringLiteral(" AND Ref.Doc_Id=") + SqlIntLiteral(key)});
  const bool linked = q.Fields(0)->AsInteger() != 0;
  q.Close();
  if (linked) {
    ShowMessage(QStringLiteral("Уже есть присоедененные счета-фактуры."));
    return;
  }
  TGridBilNotRefs list(nullptr);
  AllowListSelect(list);
  list.AskFilter = true;
  // The direction filter is fixed at 1 and closed to the user, so the list cannot be widened to
  // the other direction.
  if (list.FltBilFlgDir) {
    list.FltBilFlgDir->Value = Variant(1);
    list.FltBilFlgDir->SetIsOn(true);
    list.FltBilFlgDir->SetUsrEdit(false);
  }
  // The invoices of the workplaces the bill settings name.
  if (TBilCustomSection* bills = BilSectionOrNull(); bills && list.FltBilPlace) list.FltBilPlace->SetPlaces(bills->FltPlaceBill);
  Variant bill;
  // Covers a cancelled dialog as well as a choice without a usable key. The header has not been
  // touched yet at this point.
  if (!list.ExecuteSelect(bill) || bill.IsNull() || bill.ToInt() == 0) return;
  // The document's demanded sum and tax are the invoice's.
  TFldRec* sumDem = doc->FindField(QStringLiteral("SumDem"));
  TFldRec* taxDem = doc->FindField(QStringLiteral("TaxDem"));
  // The totals are replaced as a pair or not at all. If the invoice cannot be read any more, the
  // header keeps the values it had.
  if (sumDem && taxDem) {
    // As the chooser's row shows them; the chooser has closed its rows by now.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(Bil.SumPrc,0), COALESCE((SELECT SUM(Lst.SumAll) FROM listtax Lst WHERE Lst.KeyBill=Bil.KeyBill),0)"
                                            " FROM bill Bil WHERE Bil.KeyBill=") +
                                 SqlIntLiteral(bill.ToInt())});
    if (!q.IsEmpty()) {
      sumDem->SetValue(Variant(q.Fields(0)->AsFloat()));
      taxDem->SetValue(Variant(q.Fields(1)->AsFloat()));
    }
    q.Close();
  }
  // The save must come before the insert: it stores the totals just copied, and AddLinesFromBill
  // reads the document key from this record and locks the row stored under it.
  if (!ValidateMaster() || !SaveMaster()) return;
  const std::vector<int> added = AddLinesFromBill(*FType, *doc, bill.ToInt());
  if (added.empty()) return;
  LocateKey(Variant(added.back()));
  Reopen();
  if (OnDataChanged) OnDataChanged(this);
}

// Copies the invoice's items into lines and links the invoice to the document in one transaction,
// so neither is kept without the other. Both sides of a line get the same item, unit, quantity,
// price and sum, with a ratio of 1 and no cards.
std::vector<int> AddLinesFromBill(const TStorDocType& Type, const TFldsRec& Doc, int KeyBill) {
  std::vector<int> added;
  const QString db = CurrentDatabaseName();
  TAmbQuery q;
  PrepareLineQuery(q, db);
  const int docKey = FieldIntOf(&Doc, "KeyDoc");
  const QString key = SqlIntLiteral(docKey);
  try {
    RunInTransaction(&q, [&] {
      // A second clerk linking the same document waits here and then sees the first one's link.
      RunQueryLines(&q, true, {QStringLiteral("SELECT KeyDoc FROM stordoc WHERE KeyDoc=") + key + QStringLiteral(" FOR UPDATE")});
      // Closing the query does not release the row. The lock lasts until the transaction ends,
      // which is why the count that follows can be relied on.
      q.Close();
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT COUNT(*) FROM BillRefs Ref JOIN bill Bil ON Bil.KeyBill=Ref.KeyBill WHERE Ref.Tbl_Id=") +
                     SqlStrLiteral(kStorDocTable) + QStringLiteral(" AND Ref.Doc_Id=") + key});
      const bool linked = q.Fields(0)->AsInteger() != 0;
      q.Close();
      // Thrown instead of returned, so the transaction is abandoned and the message appears
      // through the same handler as any other failure.
      if (linked) throw EAmbError(QStringLiteral("Уже есть присоедененные счета-фактуры."));
      struct TItem {
        int Nom, Unit;
        double Qty, Cost, Sum;
      };
      // The items are read into memory and the query closed before the first insert. They are
      // ordered by their key, so the new lines follow the order of the invoice.
      std::vector<TItem> items;
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT CodeNom, EdIzm, Quantity, Cost, SumAll FROM listnom WHERE KeyBill=") + SqlIntLiteral(KeyBill) +
                     QStringLiteral(" ORDER BY keylsn")});
      for (q.First(); !q.Eof(); q.Next())
        items.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsFloat(), q.Fields(3)->AsFloat(), q.Fields(4)->AsFloat()});
      q.Close();
      for (const TItem& i : items) {
        // The sum is taken over as the invoice has it and not worked out from quantity and price:
        // 5 at 20 with SumAll 120 stores 120 on both sides.
        TStorLsnRec line(db);
        line.ClearValues();
        const auto set = [&line](const char* Name, const Variant& V) { SetFieldOf(line, QLatin1String(Name), V); };
        set("DefCode", Variant(Type.Key()));
        set("DocCode", Variant(docKey));
        set("CardDef", Variant(Type.Kind()));
        set("CardSrc", Variant(0));
        set("CardDst", Variant(0));
        set("Oper", Variant(FieldIntOf(&Doc, "MainOper")));
        set("BudCode", Variant(FieldIntOf(&Doc, "BudCode")));
        set("EdpSrc", Variant(1));
        set("EdpDst", Variant(1));
        set("SumProv", Variant(0));
        set("PersNlg", Variant(0));
        set("NomSrc", Variant(i.Nom));
        set("NomDst", Variant(i.Nom));
        set("PacSrc", Variant(i.Unit));
        set("PacDst", Variant(i.Unit));
        set("CPacSrc", Variant(i.Qty));
        set("CntPac", Variant(i.Qty));
        set("CntSrc", Variant(i.Qty));
        set("Cnt", Variant(i.Qty));
        set("CostSrc", Variant(i.Cost));
        set("CostDst", Variant(i.Cost));
        set("SumSrc", Variant(i.Sum));
        set("SumDst", Variant(i.Sum));
        if (!line.Insert()) throw EAmbError(QStringLiteral("Невозможно добавить запись"));
        added.push_back(line.FieldByName(QStringLiteral("KeyLsn"))->GetAsInteger());
      }
      InsertBillRef(KeyBill, docKey);
    });
  } catch (const EAmbError& e) {
    ShowMessage(e.Message());
    return {};
  }
  return added;
}

// A function-local static: one value shared by all grids of the program and lost when it ends. It
// holds the last accepted coefficient, which the next revaluation offers as its default.
double& TGridStorDocLsn::RevalCoef() {
  static double coef = 1.0;
  return coef;
}

// Opens the card list filtered by the header and returns the keys of the marked cards, or the
// chosen card if none is marked. An empty result means there is no type or document, or that
// nothing was chosen.
std::vector<int> TGridStorDocLsn::ChooseSourceCards(int Kind) {
  TStorDocRec* doc = Doc();
  if (!FType || !doc) return {};
  TGridStorCard list(nullptr);
  list.SetCardType(FType->SrcCardDef());
  AllowListSelect(list);
  list.AskFilter = true;
  list.BudCode = FieldIntOf(doc, "BudCode");
  // The person and warehouse filters are set only for types that use these fields. For other types
  // a header value would narrow the list without reason.
  if (TypeInt("rspsrc") != 0) list.SetRspFilter(FieldIntOf(doc, "RspSrc"));
  if (TypeInt("sklsrc") != 0) list.SetSklFilter(FieldIntOf(doc, "SklSrc"));
  if (Kind == int(TCardLines::FromMarked)) list.SetAccountFilter(FieldTextOf(doc, QStringLiteral("AccSrc")).trimmed());
  // Revalued and moved goods stay in the document's centre.
  if (Kind == int(TCardLines::Revalue) || Kind == int(TCardLines::Transfer))
    if (auto* cou = qobject_cast<TFltCou*>(list.FltCou)) {
      // The whole list is walked, so the document's centre is ticked and the others are cleared in
      // one pass.
      const int reg = FieldIntOf(doc, "Reg");
      for (int i = 0; i < cou->GetItemCount(); ++i) cou->SetItemChecked(cou->GetItem(i).Code, cou->GetItem(i).Code == reg);
      // Ticking the centre switches the field on; switching it on would tick every centre.
      cou->CanRestored = false;
      cou->SetUsrEdit(false);
    }
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsNull() || key.ToInt() == 0) return {};
  std::vector<int> out;
  // The marks are read after the dialog has returned, while the list object still exists and its
  // data set is open.
  if (TDataSet* ds = list.GetDataSet(); ds && ds->Active())
    for (int k : MarkedRowKeys(list.DataGrid(), ds, QStringLiteral("KeyCard"))) out.push_back(k);
  if (out.empty()) out.push_back(key.ToInt());
  return out;
}

// Shared handler of the four card commands. The header is saved first because the lines take its
// key, accounts and operation. The coefficient is asked for revaluation alone and stays 1.0 for
// the other kinds.
void TGridStorDocLsn::CardLinesClick(int Kind) {
  if (!FType || !SaveMaster()) return;
  double coef = 1.0;
  if (Kind == int(TCardLines::Revalue)) {
    // The stored value is shown without trailing zeros: 1.50 becomes "1.5" and 1.00 becomes "1".
    // The test for a point in the loop below stops it there, so 10.00 ends as "10" and not as "1".
    QString text = QLocale::c().toString(RevalCoef(), 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.')))) text.chop(1);
    if (!TFormString::InputString(QStringLiteral("Введите коэффициент"), QStringLiteral("Коэффициент переоценки"), actAdd, true, text)) return;
    bool ok = false;
    coef = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Zero and negative coefficients are refused along with text that is not a number, as they
    // would give revalued prices of zero or below.
    if (!ok || coef <= 0) {
      ShowMessage(QStringLiteral("Недопустимое значение"));
      return;
    }
    // Remembered before the cards are chosen, so the value is offered again even if the user then
    // cancels the list.
    RevalCoef() = coef;
  }
  const std::vector<int> cards = ChooseSourceCards(Kind);
  if (cards.empty()) return;
  // Doc() can be dereferenced here because ChooseSourceCards returns an empty list when there is
  // no document.
  const std::vector<int> added = AddLinesFromCards(*FType, *Doc(), TCardLines(Kind), cards, coef);
  if (added.empty()) return;
  LocateKey(Variant(added.back()));
  Reopen();
  if (OnDataChanged) OnDataChanged(this);
}

void TGridStorDocLsn::BtnAllPriznClick() {
  int src = 0, dst = 0;
  if (!FType || !ChooseAllAssets(FType, src, dst)) return;
  TStorDocRec* doc = Doc();
  TStorSection* s = FindStorSection();
  // The registration number is 0 when there is no document or no warehouse section.
  const int num = doc && s ? s->GetNumRegInt(*doc) : 0;
  if (!SetAssetOfAllLines(FieldIntOf(MasterRecord, "keydoc"), doc ? doc->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime(), num,
                          src, dst))
    return;
  Reopen();
  if (OnDataChanged) OnDataChanged(this);
}

// Replaces the asset values of all lines of a document. Src goes in with direction 0 and Dst with
// direction 1. A zero skips its side, so two zeros merely remove what was there. Returns false
// after showing a message on failure.
bool SetAssetOfAllLines(int KeyDoc, TDateTime DateReg, int NumReg, int Src, int Dst) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString key = SqlIntLiteral(KeyDoc);
  // The common part of both inserts starts with a comma because it is appended right after the
  // value. An unset date is written as NULL.
  const QString head = QLatin1Char(',') + SqlStrLiteral(QString::number(NumReg)) + QLatin1Char(',') +
                       (DateReg == TDateTime() ? QStringLiteral("NULL") : SqlDateLiteral(DateReg));
  try {
    RunInTransaction(&q, [&] {
      // Clears the earlier values of the document's lines first. Without this a second run would
      // add another set beside the old one.
      RunQueryLines(&q, false, {QStringLiteral("DELETE FROM storapval Ap USING storlsn Lsn WHERE Ap.tbl_id='storlsn' AND Ap.Doc_Id=Lsn.KeyLsn AND Lsn.DocCode=") + key});
      // One INSERT ... SELECT serves the whole document. Columns must name the count, price, sum
      // and item in that order to match cnt, cost, valsum and valcode.
      const auto side = [&](int Value, int Dir, const char* Columns) {
        if (!Value) return;
        RunQueryLines(&q, false,
                      {QStringLiteral("INSERT INTO storapval (aptype, tbl_id, doc_id, flgdir, apval, numreg, datereg, cnt, cost, valsum, valcode)"
                                      " SELECT 8, 'storlsn', KeyLsn, ") +
                       SqlIntLiteral(Dir) + QLatin1Char(',') + SqlIntLiteral(Value) + head + QLatin1Char(',') + QLatin1String(Columns) +
                       QStringLiteral(" FROM storlsn WHERE DocCode=") + key + QStringLiteral(" ORDER BY KeyLsn")});
      };
      side(Src, 0, "CntSrc, CostSrc, SumSrc, NomSrc");
      side(Dst, 1, "Cnt, CostDst, SumDst, NomDst");
    });
  } catch (const EAmbError&) {
    ShowMessage(QStringLiteral("Ош.при изменении осн.средства"));
    return false;
  }
  return true;
}

// Adds lines from fixed asset cards through a form of its own. Saving comes first so that
// CheckAction copies the header's stored key into DataRec, which the form then starts from.
void TGridStorDocLsn::BtnFromMFClick() {
  if (!SaveMaster()) return;
  int action = actAdd;
  CheckAction(action, Variant());
  if (action != actAdd || !DataRec) return;
  // Package and base counts all start at 1, in line with the ratio of 1 that CheckAction has just
  // set.
  for (const char* name : {"cpacsrc", "cntpac", "cntsrc", "cnt"}) SetFieldOf(DataRec, name, Variant(1));
  TFormFromMFCard form(this);
  form.SetDocRecord(Doc());
  form.SetModeAndRecord(actAdd, DataRec);
  if (form.ShowModal() != mrOk) return;
  // The form may be accepted without having inserted anything, and then there is no last line to
  // go to.
  if (!form.InsertedLines().empty()) LocateKey(Variant(form.InsertedLines().back()));
  Reopen();
}

// The count is read after the base class has finished, so it belongs to the rows just loaded. The
// callback is optional.
void TGridStorDocLsn::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  EShowCount->setText(QStringLiteral(" %1 ").arg(GetRecordCount()));
  if (OnAfterLinesReopen) OnAfterLinesReopen();
}

// Applies the values chosen in one dialog to the selected lines. The current line is read again
// first, so the dialog starts from its stored values. The dialog only edits DataRec, and
// ChangeStorDocLines does the writing.
void TGridStorDocLsn::nChgSelClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !DataRec) return;
  Variant key;
  GetCurrentKey(key);
  TTableRec* rec = DataTableRec();
  if (rec) {
    rec->FieldByName(QStringLiteral("keylsn"))->SetValue(key);
    if (!rec->Read()) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  }
  TFormLsnChg form(this);
  form.SetModeAndRecord(actChange, DataRec);
  if (form.ShowModal() != mrOk) return;
  // The ticks say which fields to change. The four values are filled in regardless, so the flag
  // and not an empty value decides whether a field is touched.
  TStorLsnChange change;
  change.AccSrc = form.LAccSrc->isChecked();
  change.AccDst = form.LAccDst->isChecked();
  change.Oper = form.LOper->isChecked();
  change.Cbc = form.LCbc->isChecked();
  change.AccSrcValue = FieldTextOf(DataRec, "AccSrc").trimmed();
  change.AccDstValue = FieldTextOf(DataRec, "AccDst").trimmed();
  change.OperValue = FieldIntOf(DataRec, "Oper");
  change.CbcValue = FieldTextOf(DataRec, "Cbc").trimmed();
  TAmbDBGrid* grid = DataGrid();
  // With nothing selected the current row is selected, so the loop below also handles the case of
  // a single line.
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  QList<int> keys;
  if (grid) {
    // Keys can be read only from the current row, so the data set visits each selected row in turn
    // and then goes back to where the user was.
    const TBookmark here = ds->GetBookmark();
    for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      keys << ds->FieldByName(QStringLiteral("keylsn"))->AsInteger();
    }
    ds->GotoBookmark(here);
  }
  if (keys.isEmpty() || !ChangeStorDocLines(CurrentDatabaseName(), FieldIntOf(MasterRecord, "keydoc"), keys, change)) return;
  // The grid pointer needs no test here: keys are gathered only when a grid exists, and an empty
  // list has already returned.
  grid->SelectedRows().Clear();
  if (MasterWindow)
    if (auto* edit = qobject_cast<TChildFormAvto*>(MasterWindow.data())) edit->PageDataChanged(this);
  ReopenAtCurrentRow();
}

// ---- the mass change dialog ----

TFormLsnChg::TFormLsnChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormLsnChg"));
  DesignCaption = QStringLiteral("Изменение номенклатуры");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  PMain = new QWidget(this);
  auto* g = new QGridLayout(PMain);
  // The two helpers lay out one row per field: the check box in column 0, the lookup in column 1
  // and the lookup's display text in column 2.
  auto box = [&](const char* Name, const QString& Caption, int Row) {
    auto* b = new QCheckBox(Caption, PMain);
    b->setObjectName(QLatin1String(Name));
    g->addWidget(b, Row, 0);
    return b;
  };
  auto lookup = [&](const char* Name, const char* Field, int Ref, int Row) {
    TAmbFldRefLookup* l = NewFldRefLookup(PMain, QLatin1String(Name), QLatin1String(Field), 100);
    l->SetSysNo(Ref);
    g->addWidget(l, Row, 1);
    g->addWidget(l->DisplayControl(), Row, 2);
    return l;
  };
  LAccSrc = box("LAccSrc", QStringLiteral("Кредит"), 0);
  EAccSrc = lookup("EAccSrc", "AccSrc", kChartRefNo, 0);
  LAccDst = box("LAccDst", QStringLiteral("Дебет"), 1);
  EAccDst = lookup("EAccDst", "AccDst", kChartRefNo, 1);
  LOper = box("LOper", QStringLiteral("Шаблон проводок"), 2);
  EOper = lookup("EOper", "Oper", kOperRefNo, 2);
  LCbc = box("LCbc", QStringLiteral("Код бюдж.класс."), 3);
  ECbc = new TFldEdit(PMain);
  ECbc->setObjectName(QStringLiteral("ECbc"));
  ECbc->SetFieldName(QStringLiteral("Cbc"));
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { SelectCbcForEdit(ECbc, false); };
  // The budget code editor has no separate display text, so it spans the two columns that the
  // lookups fill with theirs.
  g->addWidget(ECbc, 3, 1, 1, 2);
  AddControl(PMain, 1);
  resize(520, 10);
}

// The panel is deleted explicitly, so its child controls are destroyed before the destructor of
// the base class starts. Left to Qt's parent ownership, they would go later.
TFormLsnChg::~TFormLsnChg() {
  delete PMain;
  PMain = nullptr;
}

// An editor is required only while its box is ticked, so fields that are not to be changed may
// stay empty.
void TFormLsnChg::SetChecking(bool Active) {
  EAccSrc->Required = Active && LAccSrc->isChecked();
  EAccDst->Required = Active && LAccDst->isChecked();
  EOper->Required = Active && LOper->isChecked();
  ECbc->Required = Active && LCbc->isChecked();
}

// The base class checks the ticked fields first. After that at least one tick is demanded, since
// without any the command would change nothing.
bool TFormLsnChg::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (LAccSrc->isChecked() || LAccDst->isChecked() || LOper->isChecked() || LCbc->isChecked()) return true;
  ShowMessage(QStringLiteral("Нет отмеченных"));
  return false;
}

// Makes one line per card, in the order of Cards, all in one transaction. Item, unit, quantity,
// account and centre come from the card, while the debit account, operation and budget come from
// the document. Kind decides how the receiving price and the sums are formed, and Coef matters for
// revaluation only.
std::vector<int> AddLinesFromCards(const TStorDocType& Type, const TFldsRec& Doc, TCardLines Kind, const std::vector<int>& Cards, double Coef) {
  std::vector<int> added;
  const QString db = CurrentDatabaseName();
  TAmbQuery q;
  PrepareLineQuery(q, db);
  // Rounds to two decimals and is applied to computed amounts only. Values read from the card are
  // stored as they are.
  const auto money = [](double X) { return RoundToDecimals(2, false, X); };
  // The card's location goes along only where the receiving card file keeps locations.
  const bool locations = Type.DstShowsLocations();
  try {
    RunInTransaction(&q, [&] {
      for (int card : Cards) {
        RunQueryLines(&q, true,
                      {QStringLiteral("SELECT NomCode, PacCode, EdPac, Cost, CntPac, CurSum, Account, Cbc, Reg, InvNum, Mesto FROM storcard WHERE KeyCard=") +
                       SqlIntLiteral(card)});
        // A card that has disappeared since it was chosen fails the whole batch, including lines
        // already inserted for earlier cards.
        if (q.IsEmpty()) {
          q.Close();
          throw EAmbError(QStringLiteral("Невозможно прочитать карточку"));
        }
        const int nom = q.Fields(0)->AsInteger(), pac = q.Fields(1)->AsInteger();
        // A null ratio is taken as 1, so the base count then equals the number of packages.
        const double edp = q.Fields(2)->IsNull() ? 1.0 : q.Fields(2)->AsFloat();
        const double cost = q.Fields(3)->AsFloat(), packs = q.Fields(4)->AsFloat(), curSum = q.Fields(5)->AsFloat();
        const QString account = q.Fields(6)->AsString().trimmed(), cbc = q.Fields(7)->AsString(), inv = q.Fields(9)->AsString();
        const int reg = q.Fields(8)->AsInteger();
        const QString place = q.Fields(10)->AsString();
        q.Close();
        // For transfer to assets 2.5 packages of 12 make 30 and pass, while 3 packages of 0.5 make
        // 1.5 and stop the loop. Leaving by break is not an error: the lines made before it are
        // kept and returned.
        const double baseCnt = edp * packs;
        // Units of fixed assets are whole: the first fractional card ends the command.
        if (Kind == TCardLines::ToAssets && !FloatsNear(1e-10, baseCnt, std::round(baseCnt))) break;
        TStorLsnRec line(db);
        line.ClearValues();
        const auto set = [&line](const char* Name, const Variant& V) { SetFieldOf(line, QLatin1String(Name), V); };
        set("DefCode", Variant(Type.Key()));
        set("DocCode", Variant(FieldIntOf(&Doc, "KeyDoc")));
        set("CardDef", Variant(Type.Kind()));
        set("CardDst", Variant(0));
        set("Oper", Variant(FieldIntOf(&Doc, "MainOper")));
        set("SumProv", Variant(0));
        set("PersNlg", Variant(0));
        set("CardSrc", Variant(card));
        set("NomSrc", Variant(nom));
        set("NomDst", Variant(nom));
        set("PacSrc", Variant(pac));
        set("PacDst", Variant(pac));
        set("EdpSrc", Variant(edp));
        set("EdpDst", Variant(edp));
        set("CostSrc", Variant(cost));
        // For a cost of 10.50, revaluation by 1.1 gives 11.55, transfer to assets drops the
        // fraction and gives 10, and the other kinds keep 10.50.
        double costDst = cost;
        if (Kind == TCardLines::Revalue) costDst = money(cost * Coef);
        if (Kind == TCardLines::ToAssets) costDst = std::trunc(cost);
        set("CostDst", Variant(costDst));
        set("CPacSrc", Variant(packs));
        set("CntPac", Variant(packs));
        set("CntSrc", Variant(baseCnt));
        set("Cnt", Variant(baseCnt));
        // Revaluation and movement take the card's own current sum, which may differ from packages
        // times price. For 3 packages at 33.33 and a current sum of 100, a movement stores 100 on
        // both sides and a revaluation by 1.1 stores 100 and 110. Transfer to assets stores 99.99
        // and 3 * 33 = 99.
        const bool byCard = Kind == TCardLines::Revalue || Kind == TCardLines::Transfer;
        set("SumSrc", Variant(byCard ? curSum : money(packs * cost)));
        set("SumDst", Variant(byCard ? (Kind == TCardLines::Revalue ? money(curSum * Coef) : curSum) : money(packs * costDst)));
        set("AccSrc", Variant(account));
        set("AccDst", Variant(FieldTextOf(&Doc, QStringLiteral("AccDst")).trimmed()));
        set("BudCode", Variant(FieldIntOf(&Doc, "BudCode")));
        set("Cbc", Variant(cbc));
        set("Reg", Variant(reg));
        set("InvNum", Variant(inv));
        if (locations) set("Mesto", Variant(place));
        if (!line.Insert()) throw EAmbError(QStringLiteral("Невозможно добавить запись"));
        added.push_back(line.FieldByName(QStringLiteral("KeyLsn"))->GetAsInteger());
      }
    });
  } catch (const EAmbError& e) {
    // The message replaces the result: an empty list tells CardLinesClick to leave the grid as it
    // is.
    ShowMessage(e.Message());
    return {};
  }
  return added;
}

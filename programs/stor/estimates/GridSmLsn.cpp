/*
 * Lists the material lines of an estimate or act, edits a single line, and takes materials over
 * from stock cards. The list hands its base class the query parts, columns and default section.
 * Both windows show their card button only while the shared list of card files has entries; that
 * list is read once and stays until it is reset. The list window inserts a line for each picked
 * card with the sums the picking window holds, while the edit window takes material and price from
 * one card and works the sum out again. Headers that are templates use the same windows with an
 * extra import field.
 */
#include "GridSmLsn.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "GridStor.h"
#include "GridStorEdit.h"
#include "DBFlt.h"
#include "FltConfig.h"
#include "FltNumeric.h"
#include "FltString.h"
#include <QtWidgets/QLabel>
#include "MTable.h"
#include "AmbError.h"
#include "DataSet.h"
#include "LookupWithName.h"
#include "Nomenclature.h"
#include "QueryUtils.h"
#include "SmRec.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

// A half goes away from zero: price 0.2500 times quantity 0.500 is 2500 * 500 = 1250000 raw, which
// divided by 100000 is 12.5 and gives 13 kopecks. The product is formed in 128 bits, so it cannot
// overflow before the division.
Currency SmLsnSum(Currency Cost, Quantity Cnt) {
  // Price (4 places) times quantity (3 places) is exact in 7 places; rounded once to 2.
  const std::int64_t cents = amb::DivRound(static_cast<__int128>(Cost.Raw()) * Cnt.Raw(), 100000, TRoundMode::HalfAway);
  // Back to the four places of Currency: 13 kopecks become raw 1300. Widening first lets the range
  // check see the true product instead of a wrapped one.
  return Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(cents) * 100, "SmLsnSum"));
}

namespace {

// Loaded is kept apart from Items because an empty list is a valid answer; without the flag, each
// call would query again whenever there are no card files.
struct TCardFiles {
  bool Loaded = false;
  QList<QPair<QString, int>> Items;
};
TCardFiles& CardFiles() {
  static TCardFiles c;
  return c;
}

}  // namespace

// The result refers to the shared cache itself, so a reference kept across ResetCardFileList shows
// the emptied list.
const QList<QPair<QString, int>>& CardFileList() {
  TCardFiles& c = CardFiles();
  if (c.Loaded) return c.Items;
  // Set before the work, so an empty result is kept as well when stock is switched off or the
  // query fails. Switching stock on later has no effect here until ResetCardFileList runs.
  c.Loaded = true;
  if (!WorkWithStock) return c.Items;
  QString place;
  SmWorkPlace(place);
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Def.KeyCard,Def.Name"), QStringLiteral("FROM StorCardDef Def,storplace Plc"),
                  QStringLiteral("WHERE Plc.codedef=Def.keycard"), QStringLiteral("AND Plc.type=1")};
  // With a blank work place the condition is left out, and the cards of all places of type 1 are
  // listed.
  if (!place.trimmed().isEmpty()) sql << QStringLiteral("AND Plc.place=") + SqlStrLiteral(place);
  sql << QStringLiteral("ORDER BY Def.Name");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(sql);
  // The query returns key then name, but the pairs are stored as name then key.
  if (TryRunQuery(&q, true))
    for (q.First(); !q.Eof(); q.Next()) c.Items.append({q.Fields(1)->AsString().trimmed(), q.Fields(0)->AsInteger()});
  q.Close();
  return c.Items;
}

void ResetCardFileList() { CardFiles() = TCardFiles(); }

// ==== the list ====

TGridSmLsn::TGridSmLsn(QWidget* Parent) : TGridInhList(Parent) {
  setObjectName(QStringLiteral("GridSmLsn"));
  DesignCaption = QStringLiteral("Список материалов");
  setWindowTitle(DesignCaption);
  KeyFields = QStringLiteral("LsnKey");
  DefaultOrder = QStringLiteral("Ls.HdrCode,IssNum,sPart");
  EditFormClass = TFormClass::Of<TFormSmLsn>();
  BtnAddCard = ButtonBar->addAction(QStringLiteral("С картотеки"));
  BtnAddCard->setObjectName(QStringLiteral("BtnAddCard"));
  BtnAddCard->setToolTip(QStringLiteral("Взять с картотеки"));
  SetControlTag(BtnAddCard, 2000);
  connect(BtnAddCard, &QAction::triggered, this, [this] { RunCommand([this] { BtnAddCardClick(); }); });
  AddLineFilterFields(QStringLiteral("Nom"));
  // This calls the class's own SetActions, which also adjusts the card button, so BtnAddCard has
  // to exist by now.
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
}

// False when the list has no master record, as when it is opened alone.
bool TGridSmLsn::IsTemplate() const { return MasterRecord && FieldIntOf(MasterRecord, QStringLiteral("DocKind")) == smTemplate; }

void TGridSmLsn::GetLineTable(QString& Name) { Name = OwnLineTable(QStringLiteral("SmLsn")); }

void TGridSmLsn::AddSelectClause(QStringList& Lines) {
  Lines.clear();
  Lines << QStringLiteral("SELECT") << QStringLiteral("Ls.LsnKey, Ls.HdrCode,Ls.IssNum, Ls.sPart, Nom.Name NomName,")
        << QStringLiteral("Nom.EdIzm ,Ls.Cost, Ls.Cnt, Ls.AllSum, Ls.Comm ");
}

// The outer join keeps a line whose material is not found in Nomenclature; it appears with an
// empty name and unit.
void TGridSmLsn::AddJoinClause(QStringList& Lines) { Lines << QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Ls.NomCode"); }

// The section's set of issue numbers narrows the choice. Without a current section an empty set
// (0) is passed along with the base's default.
int TGridSmLsn::GetDefaultSection() {
  const TSmSection* s = EstimateSection();
  return SectionOfSet(s ? s->IssueNomSet : 0, TGridInhList::GetDefaultSection());
}

void TGridSmLsn::GetColumns(QStringList& List) {
  List.clear();
  AddStandaloneColumns(List);
  List << QStringLiteral("Раздел;IssNum;7") << QStringLiteral("Этап;sPart;5") << QStringLiteral("Наименование;NomName;50")
       << QStringLiteral("Ед.Изм;EdIzm;7") << QStringLiteral("Цена;Cost;10") << QStringLiteral("Кол-во;Cnt;10")
       << QStringLiteral("Сумма;AllSum;10");
  if (IsTemplate()) List << QStringLiteral("Импорт;Comm;20");
}

TFldsRec* TGridSmLsn::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmLsnRec(qSelect->DatabaseName());
}

void TGridSmLsn::CheckAction(int& Action, const Variant& Key) {
  // The base takes Action by reference and may change it, so the test for actAdd comes after this
  // call. A section that is already set is kept; only 0 is replaced by the default.
  TGridInhList::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("IssNum")); f && f->GetAsInteger() == 0) f->SetAsInteger(GetDefaultSection());
}

void TGridSmLsn::SetActions(const TActionSet& Set) {
  TGridInhList::SetActions(Set);
  UpdateCardButton();
}

int TGridSmLsn::Execute() {
  UpdateCardButton();
  // The suffix check keeps a second Execute from adding "_Templ" again. The subtype is changed
  // before the base opens the list.
  if (IsTemplate() && !GetFormSubType().endsWith(QLatin1String("_Templ"))) SetFormSubType(GetFormSubType() + QStringLiteral("_Templ"));
  return TGridInhList::Execute();
}

void TGridSmLsn::UpdateCardButton() {
  // The order of the tests matters: the card files are queried only once adding is allowed, so a
  // view-only list does not run that query.
  if (BtnAddCard) BtnAddCard->setVisible(InActionSet(actAdd, Actions) && !CardFileList().isEmpty());
}

// CheckAction prepares DataRec as for an ordinary add, and the picking window edits the section in
// that record. The picked rows are then inserted through a separate record, so DataRec itself is
// not stored here.
void TGridSmLsn::BtnAddCardClick() {
  int action = actAdd;
  CheckAction(action, Variant(0));
  if (action != actAdd || !DataRec) return;
  TGridStorEdit picking(this);
  picking.setWindowFlag(Qt::Window, true);
  const QStringList choices = LineSectionChoices();
  if (choices.isEmpty()) throw EAmbError(QStringLiteral("Нет разделов"));
  picking.SetSections(choices, DataRec);
  if (OnPicking) OnPicking(&picking);
  if (!picking.RunPicking()) return;
  // The section may still be only in the combo box; it must reach DataRec before IssNum is read
  // below.
  picking.eIssNum->PostToField();
  const int hdr = GetEstimateKey();
  const int section = FieldIntOf(DataRec, QStringLiteral("IssNum"));
  TSmLsnRec line(qSelect->DatabaseName());
  int last = 0;
  TMTable& rows = *picking.Table;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // One record serves all rows, so it is cleared first; otherwise the key and values of the
    // previous line would carry over.
    line.ClearValues();
    line.FindField(QStringLiteral("HdrCode"))->SetAsInteger(hdr);
    line.FindField(QStringLiteral("IssNum"))->SetAsInteger(section);
    line.FindField(QStringLiteral("NomCode"))->SetAsInteger(rows.FieldByName(QStringLiteral("NomCode"))->AsInteger());
    line.FindField(QStringLiteral("Cnt"))->SetAsFloat(rows.FieldByName(QStringLiteral("Cnt"))->AsFloat());
    line.FindField(QStringLiteral("Cost"))->SetAsCurrency(rows.FieldByName(QStringLiteral("Cost"))->AsCurrency());
    // The sum is taken from the picking table as it stands and does not pass through SmLsnSum.
    line.FindField(QStringLiteral("AllSum"))->SetAsCurrency(rows.FieldByName(QStringLiteral("AllSum"))->AsCurrency());
    // A failed insert ends the loop. Lines inserted before it stay, and the list is still
    // refreshed because last holds the key of the latest one.
    if (!line.Insert()) break;
    last = FieldIntOf(line, QStringLiteral("LsnKey"));
  }
  if (last == 0) return;
  DoDataChanged();
  LocateKey(Variant(last));
  Reopen();
}

void TGridSmLsn::TemplBtnClick() {
  CopyFromTemplate([](TFormTemplHdr& Form, int Hdr, int Templ) { Form.CopyTemplateMaterials(Hdr, Templ); });
}

// ==== the edit window ====

TFormSmLsn::TFormSmLsn(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSmLsn"));
  DesignCaption = QStringLiteral("Материалы");
  FitToButtons = true;
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  ENomCode = NewFldRefLookup(panel, QStringLiteral("ENomCode"), QStringLiteral("NomCode"), 90);
  ENomCode->SetSysNo(kNomenclatureRef);
  form->addRow(QStringLiteral("Материал"), LookupWithName(ENomCode));
  auto num = [panel](const char* Name, const char* Field) {
    auto* e = new TFldEdit(panel);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    e->IsNumeric = true;
    return e;
  };
  eCnt = num("eCnt", "Cnt");
  eCost = num("eCost", "Cost");
  AllSum = num("AllSum", "AllSum");
  Spart = num("Spart", "sPart");
  eIssNum = new TFldComboBox(panel);
  eIssNum->setObjectName(QStringLiteral("eIssNum"));
  eIssNum->SetFieldName(QStringLiteral("IssNum"));
  eIssNum->SetStyle(csDropDownList);
  eIssNum->SetIsNumeric(true);
  form->addRow(QStringLiteral("Количество"), eCnt);
  form->addRow(QStringLiteral("Цена (отп.)"), eCost);
  form->addRow(QStringLiteral("Сумма"), AllSum);
  form->addRow(QStringLiteral("Раздел"), eIssNum);
  form->addRow(QStringLiteral("Этап"), Spart);
  // The import field sits in a container of its own, so ApplyModeToControls can hide its caption
  // and editor together.
  pComm = new QWidget(panel);
  pComm->setObjectName(QStringLiteral("pComm"));
  auto* cl = new QFormLayout(pComm);
  cl->setContentsMargins(0, 0, 0, 0);
  EComm = new TFldEdit(pComm);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  cl->addRow(QStringLiteral("Импортированно"), EComm);
  form->addRow(pComm);
  BtnCard = new QPushButton(QStringLiteral("С картотеки"), panel);
  BtnCard->setObjectName(QStringLiteral("BtnCard"));
  form->addRow(BtnCard);
  AddControl(panel, 1);
  // Leaving either field reaches eCntExit through eventFilter.
  eCnt->installEventFilter(this);
  eCost->installEventFilter(this);
  connect(BtnCard, &QPushButton::clicked, this, [this] { BtnCardClick(); });
}

void TFormSmLsn::BtnCardClick() {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode)) return;
  // The quantity filter below reads the record, so a quantity still being typed is posted first.
  eCnt->PostToField();
  TGridStor stor(this);
  stor.setWindowFlag(Qt::Window, true);
  stor.SetFormSubType(QStringLiteral("FormSmLsn"));
  // Restored before the filters are set, so that this line's material and quantity replace the
  // remembered values.
  RestoreFilterConfig(EnsureDBFlt(&stor));
  const QString shifr = ENomCode->text().trimmed();
  auto* label = qobject_cast<QLabel*>(ENomCode->DisplayControl());
  const QString name = label ? label->text().trimmed() : QString();
  stor.FltNomShifr->Value = shifr;
  stor.FltNomShifr->SetIsOn(!shifr.isEmpty());
  stor.FltNomName->Value = name;
  stor.FltNomName->SetIsOn(!name.isEmpty());
  const TFldRec* cnt = rec->FindField(QStringLiteral("Cnt"));
  const double quantity = cnt ? cnt->GetAsFloat() : 0;
  stor.FltCnt->SetMinValue(quantity);
  stor.FltCnt->SetMaxValue(quantity);
  stor.FltCnt->SetMaxOn(quantity > 0.001);
  const bool chosen = RunSelector ? RunSelector(&stor) : [&stor] {
    Variant key;
    return stor.ExecuteSelect(key);
  }();
  TDataSet* card = stor.GetDataSet();
  if (!chosen || !card || !card->Active() || card->IsEmpty()) return;
  if (TFldRec* f = rec->FindField(QStringLiteral("NomCode"))) f->SetAsInteger(card->FieldByName(QStringLiteral("NomCode"))->AsInteger());
  if (TFldRec* f = rec->FindField(QStringLiteral("Cost"))) f->SetAsCurrency(card->FieldByName(QStringLiteral("Cost"))->AsCurrency());
  // Both controls are redrawn from the record before eCntExit, which posts any control marked as
  // modified and could otherwise write an earlier typed price over the card's.
  ENomCode->ShowFieldValue();
  eCost->ShowFieldValue();
  eCntExit();
}

void TFormSmLsn::BindControls() {
  // The choices must be in place before binding, which shows the record's section among them.
  eIssNum->SetChoiceList(LineSectionChoicesOf(ListWindow.data()));
  TChildFormAvto::BindControls();
}

void TFormSmLsn::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eCnt->setEnabled(true);
  BtnCard->setVisible(IsEditMode(Mode) && !CardFileList().isEmpty());
  pComm->setVisible(MasterRecord && FieldIntOf(MasterRecord, QStringLiteral("DocKind")) == smTemplate);
}

// Takes the factors from the record, where the price keeps its four places. With a stored price of
// 12.3440 and quantity 100 the sum is 1234.40; posting the shown 12.34 would make it 1234.00.
void TFormSmLsn::eCntExit() {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode)) return;
  // Only what was typed: a shown price is cut to kopecks and must not replace the stored one.
  for (TFldEdit* e : {eCnt, eCost})
    if (e->isModified()) e->PostToField();
  const TFldRec* cost = rec->FindField(QStringLiteral("Cost"));
  const TFldRec* cnt = rec->FindField(QStringLiteral("Cnt"));
  if (TFldRec* sum = rec->FindField(QStringLiteral("AllSum")); sum && cost && cnt)
    sum->SetAsCurrency(SmLsnSum(cost->GetAsCurrency(), Quantity::FromDouble(cnt->GetAsFloat())));
  AllSum->ShowFieldValue();
}

// The filter runs before the control handles its own focus loss, which is why eCntExit posts the
// typed text itself. The event is not consumed and goes on to the base.
bool TFormSmLsn::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == eCnt || Watched == eCost) && Event->type() == QEvent::FocusOut) eCntExit();
  return TChildFormAvto::eventFilter(Watched, Event);
}

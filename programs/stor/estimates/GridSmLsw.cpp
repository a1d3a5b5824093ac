/*
 * Prices the work lines of an estimate and offers three ways to handle them: a list of stored
 * lines, a window for one line, and a dialog that adds many works at once. The window and the
 * dialog take their arithmetic from SmLswSums, so a line gets the same sums whichever way it is
 * entered. The window recalculates when an input loses focus and writes into the bound record. The
 * dialog keeps its rows in an in-memory table whose post handlers recalculate the row and the
 * totals, with FLoading muting them during bulk work. Its rows with a quantity reach the database
 * through InsertWorksByCollection, after which the contents window is refreshed.
 */
#include "GridSmLsw.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "IAmbDBGrid.h"
#include "LookupWithName.h"
#include "MTable.h"
#include "NomWrk.h"
#include "QueryUtils.h"
#include "SmControls.h"
#include "SmRec.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>


namespace {

// Divides a scaled product down to whole kopecks, half away from zero, then returns to Currency's
// raw scale of 1/10000, hence the factor 100. The product is 128 bits wide so that two 64-bit
// factors cannot overflow it; CheckedInt64 guards the way back to 64 bits.
Currency ToCents(__int128 Raw, std::int64_t Divisor) {
  const std::int64_t cents = amb::DivRound(Raw, Divisor, TRoundMode::HalfAway);
  return Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(cents) * 100, "SmLswSums"));
}

// Cost is raw in ten-thousandths and Cnt in thousandths, so dividing the product by 100000 leaves
// kopecks. For 2.5 units at 10.01: 100100 * 2500 / 100000 = 2502.5, rounded to 2503, which is
// 25.03.
Currency Times(Quantity Cnt, Currency Cost) { return ToCents(static_cast<__int128>(Cost.Raw()) * Cnt.Raw(), 100000); }

// A coefficient of 0 counts as "none given", like 1: the sums stay as they are and do not become
// zero.
bool IsPlainCft(double Cft) { return Cft == 0 || Cft == 1; }

}  // namespace

// Multiplies an amount by a coefficient and rounds to kopecks. The divisor is 1000000 because both
// factors carry four decimal places: 25.03 by 1.15 is 250300 * 11500 / 1000000 = 2878.45, rounded
// to 2878, which is 28.78.
Currency SmTimesCft(Currency Amount, double Cft) {
  // The coefficient as typed (four places are more than anyone types), then exact.
  const Currency c = Currency::FromDouble(Cft);
  return ToCents(static_cast<__int128>(Amount.Raw()) * c.Raw(), 1000000);
}

// Rounds twice on purpose of order: quantity times price first, then the coefficient on the
// rounded sum. The result can differ from a single rounding: 0.5 at 0.01 gives 0.01, and a
// coefficient of 2 makes it 0.02, while 0.5 * 0.01 * 2 rounded once is 0.01. Keep the order, or
// new lines will disagree with stored ones.
TSmLswSums SmLswSums(Quantity Cnt, Currency AllCost, Currency ZpCost, Currency MCost, Currency MZpCost, double Cft) {
  TSmLswSums s{Times(Cnt, AllCost), Times(Cnt, ZpCost), Times(Cnt, MCost), Times(Cnt, MZpCost)};
  if (!IsPlainCft(Cft))
    for (Currency* c : {&s.AllSum, &s.ZpSum, &s.MSum, &s.MZpSum}) *c = SmTimesCft(*c, Cft);
  return s;
}

// Inserts the chosen rows as lines of one estimate, section and stage, all within one transaction.
// The sums are stored as they come in the rows and are not recalculated here, so Cft must be the
// coefficient they were calculated with. The machine prices and sums are written as zero. An empty
// list counts as success and touches no database.
bool InsertWorksByCollection(const QString& DatabaseName, int HdrKey, int IssNum, int Stage, double Cft, const QList<TLswGrpRow>& Rows) {
  if (Rows.isEmpty()) return true;
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  try {
    RunInTransaction(&q, [&] {
      for (const TLswGrpRow& r : Rows) {
        q.Close();
        q.SetParamCheck(true);
        q.SQL().Assign({QStringLiteral("INSERT INTO SmLsw(HdrCode,IssNum,WrkCode,Cnt,AllCost,ZpCost,"),
                        QStringLiteral("MCost,MZpCost,Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart)"),
                        QStringLiteral("VALUES (:h,:i,:w,:c,:ac,:zc,0,0,:cft,:as,:zs,0,0,:bn,left(:pn,20),NULL,:sp)")});
        bool ok = false;
        // The collection number is text in the row but a number in the line: " 12 " gives 12,
        // while an empty or non-numeric text such as "12a" is stored as 0.
        const int bnum = r.bNum.trimmed().toInt(&ok);
        q.SetParamValue(QStringLiteral("h"), Variant(HdrKey));
        q.SetParamValue(QStringLiteral("i"), Variant(IssNum));
        q.SetParamValue(QStringLiteral("w"), Variant(r.NomCode));
        q.SetParamValue(QStringLiteral("c"), Variant(r.Cnt.ToString()));
        q.SetParamValue(QStringLiteral("ac"), Variant(r.AllCost));
        q.SetParamValue(QStringLiteral("zc"), Variant(r.ZpCost));
        q.SetParamValue(QStringLiteral("cft"), Variant(Cft));
        q.SetParamValue(QStringLiteral("as"), Variant(r.AllSum));
        q.SetParamValue(QStringLiteral("zs"), Variant(r.ZpSum));
        q.SetParamValue(QStringLiteral("bn"), Variant(ok ? bnum : 0));
        q.SetParamValue(QStringLiteral("pn"), Variant(r.pNum));
        q.SetParamValue(QStringLiteral("sp"), Variant(Stage));
        RunQuery(&q, false);
      }
    });
  } catch (const EAmbError& e) {
    q.SetParamCheck(false);
    // With RaiseRecordErrors set the caller gets the exception itself; otherwise the user sees the
    // message and the caller gets false. ParamCheck is switched off again on both paths.
    if (RaiseRecordErrors) throw;
    ShowQueryError(e);
    return false;
  }
  q.SetParamCheck(false);
  return true;
}

// ==== the list ====

TGridSmLsw::TGridSmLsw(QWidget* Parent) : TGridInhList(Parent) {
  setObjectName(QStringLiteral("GridSmLsw"));
  DesignCaption = QStringLiteral("Список работ");
  setWindowTitle(DesignCaption);
  KeyFields = QStringLiteral("LswKey");
  DefaultOrder = QStringLiteral("Ls.HdrCode,IssNum,sPart");
  EditFormClass = TFormClass::Of<TFormSmLsw>();
  // The subtype follows the same test by which GetColumns adds or drops the machine columns, so
  // the two column layouts are told apart.
  SetFormSubType(SmWithMachines() ? QStringLiteral("1") : QStringLiteral("0"));
  BtnAddGrp = ButtonBar->addAction(QStringLiteral("Доб.списком"));
  BtnAddGrp->setObjectName(QStringLiteral("BtnAddGrp"));
  BtnAddGrp->setToolTip(QStringLiteral("Добавить работы списком"));
  SetControlTag(BtnAddGrp, 2000);
  connect(BtnAddGrp, &QAction::triggered, this, [this] { RunCommand([this] { BtnAddGrpClick(); }); });
  AddLineFilterFields(QStringLiteral("Wrk"));
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
}

void TGridSmLsw::GetLineTable(QString& Name) { Name = OwnLineTable(QStringLiteral("SmLsw")); }

// Replaces whatever the list held. The Nom columns depend on the alias that AddJoinClause
// introduces, so the two methods must change together.
void TGridSmLsw::AddSelectClause(QStringList& Lines) {
  Lines.clear();
  Lines << QStringLiteral("SELECT Ls.LswKey, Ls.HdrCode, Ls.IssNum, Ls.sPart, Ls.bNum,")
        << QStringLiteral("Ls.AllCost, Ls.ZpCost, Ls.MCost, Ls.MZpCost, Ls.Cnt,") << QStringLiteral("Ls.AllSum, Ls.ZpSum, Ls.MSum, Ls.MZpSum,")
        << QStringLiteral("Nom.Name NomName, Nom.EdIzm");
}

// An outer join, so a line whose work is no longer in the nomenclature still shows, with an empty
// name and unit.
void TGridSmLsw::AddJoinClause(QStringList& Lines) { Lines << QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Ls.WrkCode"); }

// Without a current estimate section the set passed on is 0, and the inherited default section
// serves as the fallback.
int TGridSmLsw::GetDefaultSection() {
  const TSmSection* s = EstimateSection();
  return SectionOfSet(s ? s->IssueWrkSet : 0, TGridInhList::GetDefaultSection());
}

// Each entry is title;field;width. The fields must be among those AddSelectClause selects; the
// four machine columns appear only when machines are kept separately.
void TGridSmLsw::GetColumns(QStringList& List) {
  List.clear();
  AddStandaloneColumns(List);
  List << QStringLiteral("Раздел;IssNum;7") << QStringLiteral("Этап;sPart;5") << QStringLiteral("№ сборника;bNum;7")
       << QStringLiteral("Наименование;NomName;50") << QStringLiteral("Ед.Изм;EdIzm;7") << QStringLiteral("Цена;AllCost;10")
       << QStringLiteral("В т.ч.ЗП;ZpCost;10");
  if (SmWithMachines()) List << QStringLiteral("В т.ч.Маш.;MCost;10") << QStringLiteral("ЗП на Маш.;MZpCost;10");
  List << QStringLiteral("Кол-во;Cnt;10") << QStringLiteral("Сумма;AllSum;10") << QStringLiteral("Сумма ЗП;ZpSum;10");
  if (SmWithMachines()) List << QStringLiteral("В т.ч.Маш.;MSum;10") << QStringLiteral("ЗП на Маш.;MZpSum;10");
}

TFldsRec* TGridSmLsw::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmLswRec(qSelect->DatabaseName());
}

// Prefills a new line with its section and that section's work coefficient. The inherited check
// runs first because it receives Action by reference and may change it, so the test for actAdd has
// to see the final value.
void TGridSmLsw::CheckAction(int& Action, const Variant& Key) {
  TGridInhList::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  // A selected section of 0 means that no particular one is chosen, so the default is used. The
  // coefficient is looked up for the resulting section, or is 1 when there is no estimate section.
  int n = GetSelectedSection();
  if (n == 0) n = GetDefaultSection();
  if (TFldRec* f = DataRec->FindField(QStringLiteral("IssNum"))) f->SetAsInteger(n);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Cft"))) f->SetAsFloat(EstimateSection() ? EstimateSection()->GetWorkCoefficient(n) : 1);
}

// The group button follows the ordinary add button in visibility and state, but also needs a
// section tree with at least two nodes; with no tree, or a single node, it stays disabled.
void TGridSmLsw::UpdateCommands() {
  TGridInhList::UpdateCommands();
  BtnAddGrp->setVisible(BtnAdd->isVisible());
  int nodes = 0;
  if (SectionTree)
    for (QTreeWidgetItemIterator it(SectionTree); *it; ++it) ++nodes;
  BtnAddGrp->setEnabled(BtnAdd->isEnabled() && nodes > 1);
}

void TGridSmLsw::TemplBtnClick() {
  CopyFromTemplate([](TFormTemplHdr& Form, int Hdr, int Templ) { Form.CopyTemplateWorks(Hdr, Templ); });
}

// Runs the group dialog and stores what was chosen. It needs a stored estimate, since every
// inserted line carries the estimate's key. The contents are refreshed only after a successful
// insert, so a cancelled or failed one leaves the display alone.
void TGridSmLsw::BtnAddGrpClick() {
  if (!EstimateStored()) return;
  int n = GetSelectedSection();
  if (n == 0) n = GetDefaultSection();
  const TSmSection* s = EstimateSection();
  TGridLswGrp grp(this);
  grp.eCft->setText(QString::number(s ? s->GetWorkCoefficient(n) : 1, 'f', 2));
  // The work type has to be set before Reopen, because the loading query filters by it. Setting it
  // from code does not trigger a reload of its own: the combo box is connected through activated,
  // which Qt emits only for a user's choice.
  grp.SetWorkType(s ? s->GetWorkType(n) : 0);
  const QStringList choices = LineSectionChoices();
  grp.SetSections(choices, n);
  grp.Reopen();
  if (grp.ShowModal() != mrOk) return;
  bool ok = false;
  // An empty or non-numeric stage is stored as 0.
  const int stage = grp.eSpart->text().trimmed().toInt(&ok);
  if (InsertWorksByCollection(qSelect->DatabaseName(), GetEstimateKey(), grp.SelectedSection(), ok ? stage : 0, grp.GetCoefficient(),
                              grp.ChosenRows()))
    if (TFormSoder* c = Contents()) c->RefreshContents();
}

// ==== the line window ====

TFormSmLsw::TFormSmLsw(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSmLsw"));
  DesignCaption = QStringLiteral("Работы");
  FitToButtons = true;
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  EWrkCode = NewFldRefLookup(panel, QStringLiteral("EWrkCode"), QStringLiteral("WrkCode"), 90);
  EWrkCode->SetSysNo(kWorksRef);
  form->addRow(QStringLiteral("Работа"), LookupWithName(EWrkCode));
  // Builds a numeric edit bound to a field and watched by this window, so that its loss of focus
  // reaches eventFilter. pNum is made separately below because it holds text.
  auto num = [this](QWidget* Owner, const char* Name, const char* Field) {
    auto* e = new TFldEdit(Owner);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    e->IsNumeric = true;
    e->installEventFilter(this);
    return e;
  };
  Cnt = num(panel, "Cnt", "Cnt");
  EAllCost = num(panel, "EAllCost", "AllCost");
  EZpCost = num(panel, "EZpCost", "ZpCost");
  ECft = num(panel, "ECft", "Cft");
  AllSum = num(panel, "AllSum", "AllSum");
  ZpSum = num(panel, "ZpSum", "ZpSum");
  bNum = num(panel, "bNum", "bNum");
  Spart = num(panel, "Spart", "sPart");
  pNum = new TFldEdit(panel);
  pNum->setObjectName(QStringLiteral("pNum"));
  pNum->SetFieldName(QStringLiteral("pNum"));
  eIssNum = new TFldComboBox(panel);
  eIssNum->setObjectName(QStringLiteral("eIssNum"));
  eIssNum->SetFieldName(QStringLiteral("IssNum"));
  eIssNum->SetStyle(csDropDownList);
  eIssNum->SetIsNumeric(true);
  eIssNum->Required = true;
  form->addRow(QStringLiteral("Количество"), Cnt);
  form->addRow(QStringLiteral("Цена (отп.)"), EAllCost);
  form->addRow(QStringLiteral("в т.ч. з/п"), EZpCost);
  PMCost = new QWidget(panel);
  PMCost->setObjectName(QStringLiteral("PMCost"));
  auto* mc = new QFormLayout(PMCost);
  mc->setContentsMargins(0, 0, 0, 0);
  MCost = num(PMCost, "MCost", "MCost");
  MZpCost = num(PMCost, "MZpCost", "MZpCost");
  mc->addRow(QStringLiteral("в т.ч. машины"), MCost);
  mc->addRow(QStringLiteral("в т.ч. з/п на машины"), MZpCost);
  form->addRow(PMCost);
  form->addRow(QStringLiteral("Коэффициент"), ECft);
  form->addRow(QStringLiteral("Сумма"), AllSum);
  form->addRow(QStringLiteral("в т.ч. з/п"), ZpSum);
  PMSum = new QWidget(panel);
  PMSum->setObjectName(QStringLiteral("PMSum"));
  auto* ms = new QFormLayout(PMSum);
  ms->setContentsMargins(0, 0, 0, 0);
  MSum = num(PMSum, "MSum", "MSum");
  MZpSum = num(PMSum, "MZpSum", "MZpSum");
  ms->addRow(QStringLiteral("в т.ч. машины"), MSum);
  ms->addRow(QStringLiteral("в т.ч. з/п на машины"), MZpSum);
  form->addRow(PMSum);
  form->addRow(QStringLiteral("Сборник"), bNum);
  form->addRow(QStringLiteral("Номер в сборнике цен"), pNum);
  form->addRow(QStringLiteral("Раздел"), eIssNum);
  form->addRow(QStringLiteral("Этап"), Spart);
  // The machine panels are only hidden; their edits are still created and bound. CntExit can
  // therefore loop over them without null checks.
  PMCost->setVisible(SmWithMachines());
  PMSum->setVisible(SmWithMachines());
  AddControl(panel, 1);
  EWrkCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EWrkCodeUpdateRecord(); };
}

// The section choices are filled in before the inherited binding, so that the record's IssNum has
// items to be matched with.
void TFormSmLsw::BindControls() {
  eIssNum->SetChoiceList(LineSectionChoicesOf(ListWindow.data()));
  TChildFormAvto::BindControls();
}

// Posts the typed inputs, recalculates the four sums from the record and shows them. Outside the
// edit modes it does nothing. A sum typed by hand lasts only until one of the six inputs loses
// focus, because the sums are then overwritten.
void TFormSmLsw::CntExit() {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode)) return;
  // Only what was typed: a shown price is cut to kopecks and must not replace the stored one.
  for (TFldEdit* e : {Cnt, EAllCost, EZpCost, MCost, MZpCost, ECft})
    if (e->isModified()) e->PostToField();
  // A field the record lacks counts as zero: a missing price gives a zero sum, while a missing
  // coefficient, passed as 0 below, means that none is applied.
  auto cur = [rec](const char* Name) {
    const TFldRec* f = rec->FindField(QLatin1String(Name));
    return f ? f->GetAsCurrency() : Currency();
  };
  const TFldRec* cnt = rec->FindField(QStringLiteral("Cnt"));
  const TFldRec* cft = rec->FindField(QStringLiteral("Cft"));
  const TSmLswSums s = SmLswSums(Quantity::FromDouble(cnt ? cnt->GetAsFloat() : 0), cur("AllCost"), cur("ZpCost"), cur("MCost"),
                                 cur("MZpCost"), cft ? cft->GetAsFloat() : 0);
  const std::pair<const char*, Currency> sums[] = {{"AllSum", s.AllSum}, {"ZpSum", s.ZpSum}, {"MSum", s.MSum}, {"MZpSum", s.MZpSum}};
  for (const auto& [name, value] : sums)
    if (TFldRec* f = rec->FindField(QLatin1String(name))) f->SetAsCurrency(value);
  for (TFldEdit* e : {AllSum, ZpSum, MSum, MZpSum}) e->ShowFieldValue();
}

// Fills the line from the chosen work: price and number from the main record, the wage part and
// collection number from the extension record. When the code cannot be read, the line keeps its
// former values.
void TFormSmLsw::EWrkCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  TNomWrkClass* ref = WorksRef();
  if (!rec || !ref) return;
  const Variant key(FieldIntOf(rec, QStringLiteral("WrkCode")));
  if (!ref->ReadByCode(key)) return;
  ref->ReadExt(key);
  const TFldsRec* nom = ref->Record();
  const TFldsRec* side = ref->ExtRecord();
  // Copies one field only when both sides have it; otherwise the line's present value stays.
  auto take = [rec](const char* To, const TFldsRec* From, const char* Name) {
    TFldRec* t = rec->FindField(QLatin1String(To));
    const TFldRec* f = From ? From->FindField(QLatin1String(Name)) : nullptr;
    if (t && f) t->AssignValue(*f);
  };
  take("AllCost", nom, "cost");
  take("ZpCost", side, "ZpCost");
  take("pNum", nom, "Classifier");
  take("bNum", side, "BNum");
  // The edits must show the new values before CntExit runs, since it posts any edit still marked
  // as modified and could put the old typed price back over the one just taken.
  for (TFldEdit* e : {EAllCost, EZpCost, pNum, bNum}) e->ShowFieldValue();
  CntExit();
}

// Recalculates when one of the six inputs loses focus. A Qt filter runs before the edit handles
// the event itself, which is why CntExit posts the typed text on its own. The event is then passed
// on, not swallowed.
bool TFormSmLsw::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && (Watched == Cnt || Watched == EAllCost || Watched == EZpCost || Watched == MCost ||
                                            Watched == MZpCost || Watched == ECft))
    CntExit();
  return TChildFormAvto::eventFilter(Watched, Event);
}

// ==== works by collection ====

TGridLswGrp::TGridLswGrp(QWidget* Parent) : TGridToolBar(Parent), Table(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("GridLswGrp"));
  DesignCaption = QStringLiteral("Редактирование количества");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  QHBoxLayout* l = nullptr;
  QWidget* top = SmTopStrip(PanelGrid, l);
  cbWrkType = new QComboBox(top);
  cbWrkType->setObjectName(QStringLiteral("cbWrkType"));
  // The order matters: the index is used directly as the work type in SetWorkType and in the
  // query's w.wrktype condition, with 0 for no filter.
  cbWrkType->addItems({QStringLiteral("Все"), QStringLiteral("Монтаж/Демонтаж"), QStringLiteral("Наладка")});
  eIssNum = new QComboBox(top);
  eIssNum->setObjectName(QStringLiteral("eIssNum"));
  eSpart = new QLineEdit(top);
  eSpart->setObjectName(QStringLiteral("eSpart"));
  eSpart->setMaximumWidth(50);
  eCft = new QLineEdit(top);
  eCft->setObjectName(QStringLiteral("eCft"));
  eCft->setMaximumWidth(60);
  l->addWidget(cbWrkType);
  l->addWidget(new QLabel(QStringLiteral("Раздел:"), top));
  l->addWidget(eIssNum);
  l->addWidget(new QLabel(QStringLiteral("Этап:"), top));
  l->addWidget(eSpart);
  l->addWidget(new QLabel(QStringLiteral("Коэффициент:"), top));
  l->addWidget(eCft);
  auto* bottom = new QToolBar(PanelGrid);
  bottom->setObjectName(QStringLiteral("pBottom"));
  bottom->setMovable(false);
  auto* tot = new QWidget(bottom);
  auto* tl = new QHBoxLayout(tot);
  tl->setContentsMargins(4, 2, 4, 2);
  eSumAll = new QLineEdit(tot);
  eSumAll->setObjectName(QStringLiteral("eSumAll"));
  eSumAll->setReadOnly(true);
  eSumZp = new QLineEdit(tot);
  eSumZp->setObjectName(QStringLiteral("eSumZp"));
  eSumZp->setReadOnly(true);
  tl->addWidget(new QLabel(QStringLiteral("Сумма всего:"), tot));
  tl->addWidget(eSumAll);
  tl->addWidget(new QLabel(QStringLiteral("В том числе на зарплату:"), tot));
  tl->addWidget(eSumZp);
  bottom->addWidget(tot);
  PanelGrid->addToolBar(Qt::BottomToolBarArea, bottom);
  eCft->installEventFilter(this);
  eIssNum->installEventFilter(this);
  connect(cbWrkType, qOverload<int>(&QComboBox::activated), this, [this] { RunCommand([this] { Reopen(); }); });

  TFieldDefs& defs = Table->FieldDefs();
  defs.Add(QStringLiteral("NomCode"), ftInteger);
  defs.Add(QStringLiteral("pNum"), ftString, 10);
  defs.Add(QStringLiteral("bNum"), ftString, 10);
  defs.Add(QStringLiteral("NomName"), ftString, 50);
  defs.Add(QStringLiteral("NomEdIzm"), ftString, 10);
  defs.Add(QStringLiteral("AllCost"), ftCurrency);
  defs.Add(QStringLiteral("ZpCost"), ftCurrency);
  defs.Add(QStringLiteral("Cnt"), ftFloat);
  defs.Add(QStringLiteral("AllSum"), ftCurrency);
  defs.Add(QStringLiteral("ZpSum"), ftCurrency);
  // A posted row is first recalculated, then added into the totals. FLoading switches both
  // handlers off while LoadWorks or RecalcTotals posts rows itself.
  Table->BeforePost = [this](TDataSet&) {
    if (!FLoading) RecalcRow();
  };
  Table->AfterPost = [this](TDataSet&) {
    if (!FLoading) RecalcTotals(false);
  };
  SetDataSet(Table.get());
  GridEdit = true;
  // The editable columns on the window colour; a row with a quantity in red.
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    TField* f = Column ? Column->Field() : nullptr;
    const int row = G->GridModel()->DataSetRow(G->rowAt(R.center().y()));
    if (!f || !Table->Active() || row < 0 || (State & (gdSelected | gdFocused))) return;
    const QString name = f->FieldName();
    const bool editable = name == QLatin1String("Cnt") || name == QLatin1String("AllCost") || name == QLatin1String("ZpCost");
    QString text;
    bool quantified = false;
    {
      // The painted row, not the current one.
      TActiveRowScope scope(*Table, row);
      quantified = Table->FieldByName(QStringLiteral("Cnt"))->AsFloat() != 0;
      text = f->DisplayText();
    }
    if (!editable && !quantified) return;
    P->save();
    P->fillRect(R, G->palette().color(QPalette::Base));
    P->setPen(quantified ? QColor(Qt::red) : G->palette().color(QPalette::Text));
    G->DrawCellText(P, R, text, false, false, f->DataType() == ftString ? taLeftJustify : taRightJustify, G->TopMargin, G->LeftMargin);
    P->restore();
  };
  SetActions(MakeActionSet({actSelect}));
  CollectActions();
  resize(760, 460);
}

// Activation fills the in-memory table from the database, so a reopen reads the works anew.
void TGridLswGrp::SetQueryActive(bool Active) {
  if (Active) LoadWorks();
  else Table->Close();
}

void TGridLswGrp::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("№ Сбор.;bNum;7") << QStringLiteral("Наименование;NomName;40") << QStringLiteral("Ед.изм.;NomEdIzm;8")
       << QStringLiteral("Цена;AllCost;10") << QStringLiteral("В т.ч.ЗП;ZpCost;10") << QStringLiteral("Кол-во;Cnt;8")
       << QStringLiteral("Сумма;AllSum;10") << QStringLiteral("Сумма ЗП;ZpSum;10");
}

// Table is a member and is destroyed before the base class and its child widgets, so the grid must
// let go of it first. The handlers capture this and are cleared so that nothing calls into a
// half-destroyed dialog.
TGridLswGrp::~TGridLswGrp() {
  SetDataSet(nullptr);
  Table->BeforePost = nullptr;
  Table->AfterPost = nullptr;
}

// Only 1 and 2 have an entry of their own; other values select the unfiltered list.
void TGridLswGrp::SetWorkType(int WrkType) { cbWrkType->setCurrentIndex(WrkType == 1 || WrkType == 2 ? WrkType : 0); }

// Each choice is title;number, cut at the last semicolon so that the title may contain some
// itself: "A; B;3" gives the title "A; B" with 3 as its data. If Select is not among the choices,
// the first one is taken.
void TGridLswGrp::SetSections(const QStringList& Choices, int Select) {
  eIssNum->clear();
  for (const QString& c : Choices) {
    const int at = c.lastIndexOf(QLatin1Char(';'));
    eIssNum->addItem(c.left(at), c.mid(at + 1).toInt());
  }
  const int i = eIssNum->findData(Select);
  eIssNum->setCurrentIndex(i >= 0 ? i : 0);
}

// Gives 0 when the box has no current item, as with an empty list of choices.
int TGridLswGrp::SelectedSection() const { return eIssNum->currentIndex() >= 0 ? eIssNum->currentData().toInt() : 0; }

// Accepts a decimal comma as well as a point: "1,15" gives 1.15. Empty, unreadable or zero text
// gives 1, so a zero coefficient never leaves this dialog.
double TGridLswGrp::GetCoefficient() const {
  bool ok = false;
  const double c = eCft->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return !ok || c == 0 ? 1.0 : c;
}

void TGridLswGrp::LoadWorks() {
  // Without this flag the first Post would run RecalcRow, which leaves the sum fields read-only on
  // exit, and the next row could not be filled.
  FLoading = true;
  Table->Close();
  Table->Open();
  // All fields must be writable while the rows are being filled; the read-only flags are set
  // below, once loading is over.
  for (int i = 0; i < Table->FieldCount(); ++i) Table->Fields(i)->SetReadOnly(false);
  // COALESCE keeps works whose FlgGrp or Del is NULL, since a bare comparison with NULL would drop
  // them. The outer join likewise keeps works without a WrkList row, but only while no work type
  // is chosen.
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("w.nomcode,n.name NomName,UnitSymbol(ei.StdName,ei.shifr) EdIzm,w.bnum,n.classifier,"),
                  QStringLiteral("n.cost AllCost,w.zpcost"), QStringLiteral("FROM Nomenclature n"),
                  QStringLiteral("LEFT OUTER JOIN WrkList w ON n.KeyNom=w.NomCode"), QStringLiteral("LEFT OUTER JOIN Reference ei ON ei.Code=n.CodeIzm"),
                  QStringLiteral("WHERE COALESCE(n.FlgGrp,'')<>'*' AND COALESCE(n.Del,0)<>1"), QStringLiteral("AND n.nomtype=1")};
  // Appended to the WHERE text, so it must come before the ORDER BY line is added.
  if (cbWrkType->currentIndex() > 0) sql.last() += QStringLiteral(" AND w.wrktype=") + SqlIntLiteral(cbWrkType->currentIndex());
  sql << QStringLiteral("ORDER BY w.bnum,n.classifier,n.name");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(sql);
  // If the query fails, the table stays open and empty, and the field setup below still runs.
  if (TryRunQuery(&q, true)) {
    for (q.First(); !q.Eof(); q.Next()) {
      Table->Append();
      Table->FieldByName(QStringLiteral("NomCode"))->SetAsInteger(q.FieldByName(QStringLiteral("nomcode"))->AsInteger());
      Table->FieldByName(QStringLiteral("pNum"))->SetAsString(q.FieldByName(QStringLiteral("classifier"))->AsString().trimmed());
      Table->FieldByName(QStringLiteral("bNum"))->SetAsString(q.FieldByName(QStringLiteral("bnum"))->AsString().trimmed());
      Table->FieldByName(QStringLiteral("NomName"))->SetAsString(q.FieldByName(QStringLiteral("NomName"))->AsString().trimmed());
      Table->FieldByName(QStringLiteral("NomEdIzm"))->SetAsString(q.FieldByName(QStringLiteral("EdIzm"))->AsString().trimmed());
      Table->FieldByName(QStringLiteral("AllCost"))->SetAsCurrency(q.FieldByName(QStringLiteral("AllCost"))->AsCurrency());
      Table->FieldByName(QStringLiteral("ZpCost"))->SetAsCurrency(q.FieldByName(QStringLiteral("zpcost"))->AsCurrency());
      Table->FieldByName(QStringLiteral("Cnt"))->SetAsFloat(0);
      Table->FieldByName(QStringLiteral("AllSum"))->SetAsCurrency(Currency());
      Table->FieldByName(QStringLiteral("ZpSum"))->SetAsCurrency(Currency());
      Table->Post();
    }
    q.Close();
  }
  for (const char* name : {"NomCode", "pNum"}) Table->FieldByName(QLatin1String(name))->SetVisible(false);
  const std::pair<const char*, const char*> labels[] = {{"bNum", "№ Сбор."}, {"NomName", "Наименование"}, {"NomEdIzm", "Ед.изм."},
                                                        {"AllCost", "Цена"}, {"ZpCost", "В т.ч.ЗП"}, {"Cnt", "Кол-во"},
                                                        {"AllSum", "Сумма"}, {"ZpSum", "Сумма ЗП"}};
  for (const auto& [name, label] : labels) {
    TField* f = Table->FieldByName(QLatin1String(name));
    f->SetDisplayLabel(QString::fromUtf8(label));
    // Leaves just the two prices and the quantity editable; the other labelled fields are
    // read-only.
    f->SetReadOnly(!QByteArray(name).contains("Cost") && QByteArray(name) != "Cnt");
  }
  // The third section of the format blanks a zero quantity, so untouched rows look empty: 2.5
  // shows as 2.5 and 0 as a space.
  Table->FieldByName(QStringLiteral("Cnt"))->SetDisplayFormat(QStringLiteral("###0.###;; "));
  Table->First();
  if (IAmbDBGrid* g = GetGridIntf()) g->SetAllowEdit(true);
  eSumAll->setText(QStringLiteral("0"));
  eSumZp->setText(QStringLiteral("0"));
  FLoading = false;
}

// Calculates the sums of the current row, which must already be in an edit state. The machine
// prices are passed as zero because the dialog has no columns for them.
void TGridLswGrp::RecalcRow() {
  // The sums are read-only for the clerk, not for the row's own arithmetic.
  struct TWritable {
    TField* F;
    explicit TWritable(TField* Field) : F(Field) { F->SetReadOnly(false); }
    // Restoring the flag in the destructor locks the sums again even if the calculation throws.
    ~TWritable() { F->SetReadOnly(true); }
  } all(Table->FieldByName(QStringLiteral("AllSum"))), zp(Table->FieldByName(QStringLiteral("ZpSum")));
  const double cft = GetCoefficient();
  const Quantity cnt = Quantity::FromDouble(Table->FieldByName(QStringLiteral("Cnt"))->AsFloat());
  const TSmLswSums s = SmLswSums(cnt, Table->FieldByName(QStringLiteral("AllCost"))->AsCurrency(),
                                 Table->FieldByName(QStringLiteral("ZpCost"))->AsCurrency(), Currency(), Currency(), cft);
  Table->FieldByName(QStringLiteral("AllSum"))->SetAsCurrency(s.AllSum);
  Table->FieldByName(QStringLiteral("ZpSum"))->SetAsCurrency(s.ZpSum);
}

// Adds up the rows that have a quantity; with Rows set it recalculates every row first, as a
// changed coefficient requires. The bookmark returns the user to the row they were on.
void TGridLswGrp::RecalcTotals(bool Rows) {
  if (!Table->Active()) return;
  // The posts in the loop would otherwise calculate each row a second time through BeforePost and
  // call this method again through AfterPost.
  FLoading = true;
  const TBookmark mark = Table->GetBookmark();
  Currency all, zp;
  for (Table->First(); !Table->Eof(); Table->Next()) {
    if (Rows) {
      Table->Edit();
      RecalcRow();
      Table->Post();
    }
    if (Table->FieldByName(QStringLiteral("Cnt"))->AsFloat() != 0) {
      all = all + Table->FieldByName(QStringLiteral("AllSum"))->AsCurrency();
      zp = zp + Table->FieldByName(QStringLiteral("ZpSum"))->AsCurrency();
    }
  }
  Table->GotoBookmark(mark);
  FLoading = false;
  eSumAll->setText(FormatFloat(QStringLiteral("###0.##;;0"), all.ToDouble()));
  eSumZp->setText(FormatFloat(QStringLiteral("###0.##;;0"), zp.ToDouble()));
}

// Collects the rows with a nonzero quantity, negative ones included. It leaves the table
// positioned at its end.
QList<TLswGrpRow> TGridLswGrp::ChosenRows() {
  QList<TLswGrpRow> rows;
  if (!Table->Active()) return rows;
  // A quantity still being edited is posted first, so that BeforePost calculates its sums before
  // the row is read.
  if (Table->State() == dsEdit || Table->State() == dsInsert) Table->Post();
  for (Table->First(); !Table->Eof(); Table->Next()) {
    const double cnt = Table->FieldByName(QStringLiteral("Cnt"))->AsFloat();
    if (cnt == 0) continue;
    TLswGrpRow r;
    r.NomCode = Table->FieldByName(QStringLiteral("NomCode"))->AsInteger();
    r.bNum = Table->FieldByName(QStringLiteral("bNum"))->AsString();
    r.pNum = Table->FieldByName(QStringLiteral("pNum"))->AsString();
    r.Cnt = Quantity::FromDouble(cnt);
    r.AllCost = Table->FieldByName(QStringLiteral("AllCost"))->AsCurrency();
    r.ZpCost = Table->FieldByName(QStringLiteral("ZpCost"))->AsCurrency();
    r.AllSum = Table->FieldByName(QStringLiteral("AllSum"))->AsCurrency();
    r.ZpSum = Table->FieldByName(QStringLiteral("ZpSum"))->AsCurrency();
    rows << r;
  }
  return rows;
}

// Leaving the coefficient recalculates every row. Leaving the section takes over that section's
// coefficient if it differs from the one in force: with "1" in the box and 1.15 for the section,
// the box becomes "1.15" and all rows follow. This also replaces a coefficient typed by hand.
bool TGridLswGrp::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut) {
    if (Watched == eCft) RecalcTotals(true);
    if (Watched == eIssNum)
      if (const TSmSection* s = EstimateSection()) {
        const double c = s->GetWorkCoefficient(SelectedSection());
        if (c != GetCoefficient()) {
          eCft->setText(QString::number(c, 'f', 2));
          RecalcTotals(true);
        }
      }
  }
  return TGridToolBar::eventFilter(Watched, Event);
}

/*
 * Adapts the general correction window to legal entities: its two lists, the criteria dialog, the
 * captions of the merge dialog and the registration of a candidate. The criteria dialog writes its
 * ticks into Criteria; GetFindCondition then reads the current source row into the reference's
 * record and turns both into a WHERE clause, by which the base class fills the candidate list.
 * Optional columns are tested against the record before they enter a query, so tables with fewer
 * columns work too. RunCorrectFirm ties it together: the reference and the keys must be set before
 * the window is shown.
 */
#include "CorrectFirm.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "Flat.h"
#include "FltFlags.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// Background of the candidate rows whose OldCode is filled and not 0.
const QColor kImported(0x90, 0xEE, 0x90);

}  // namespace

// Only ticked criteria give a condition, and INN, KPP and account are left out when the row has no
// such column. With INN and KPP ticked the result is "WHERE", the INN condition, "AND" and the KPP
// condition. An empty result matters to the caller: FillCandidates then takes the whole table.
QString FirmFindCondition(const TFldsRec& Criteria, const TFldsRec& Row) {
  auto on = [&](const char* c) { return CriterionValue(&Criteria, c) != 0; };
  auto value = [&](const char* c) { return RowColumnText(Row, c); };
  QStringList conds;
  if (on("Name")) {
    const TFldRec* opt = Criteria.FindField(QStringLiteral("NameOpt"));
    // The fallback 3 is the same default that DeclareCriteria sets, the button "Равенство" in the
    // dialog.
    conds << NameLikeCond(QStringLiteral("Name"), value("name"), opt ? opt->GetAsInteger() : 3);
  }
  if (on("INN") && Row.FindField(QStringLiteral("Inn"))) conds << EmptyEqualCond(QStringLiteral("Inn"), value("Inn"));
  if (on("KPP") && Row.FindField(QStringLiteral("KPP"))) conds << EmptyEqualCond(QStringLiteral("KPP"), value("KPP"));
  if (on("Account") && Row.FindField(QStringLiteral("Account")))
    conds << EmptyEqualCond(QStringLiteral("Account"), value("Account"));
  return conds.isEmpty() ? QString() : QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND "));
}

// ---- correction window ----

TFormCorrectFirm::TFormCorrectFirm(QWidget* Parent) : TFormCorrectRef(Parent) {
  setObjectName(QStringLiteral("FormCorrectFirm"));
  DesignCaption = QStringLiteral("Сведение юр.лиц");
  setWindowTitle(DesignCaption);
}

TFormCorrectFirm::~TFormCorrectFirm() = default;

// The base class creates the lists from these meta-objects with newInstance, so each class needs
// its Q_INVOKABLE constructor taking a QWidget*.
const QMetaObject* TFormCorrectFirm::GetGridClass(bool IsSource) {
  return IsSource ? &TGridFirmSrc::staticMetaObject : &TGridFirmDst::staticMetaObject;
}

// The button lives on the candidate list's bar, but its action is handled here, since registration
// also touches the receiver and the source list.
void TFormCorrectFirm::CreateCandidateList() {
  TFormCorrectRef::CreateCandidateList();
  auto* dst = qobject_cast<TGridFirmDst*>(CandidateList.data());
  if (!dst || !dst->BtnRegister) return;
  BtnRegister = dst->BtnRegister;
  connect(BtnRegister, &QAction::triggered, this, [this] {
    // Exceptions must not escape into Qt's signal delivery: EAbort ends the action silently, the
    // others are shown as a message.
    try {
      RegisterCandidate();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowMessage(QString::fromUtf8(e.what()));
    }
  });
}

TChildFormAvto* TFormCorrectFirm::CreateFindForm() { return new TFormFindFirm(this); }

TFormMergeRef* TFormCorrectFirm::CreateMergeForm() { return new TFormMergeFirm(this); }

// At first only INN is ticked; the name match is preset to equality for when the name is ticked.
void TFormCorrectFirm::DeclareCriteria() {
  Criteria.DeclareFields({"Name SMALLINT", "Account SMALLINT", "INN SMALLINT", "KPP SMALLINT", "NameOpt SMALLINT"});
  Criteria.ClearValues();
  Criteria.FieldByName(QStringLiteral("INN"))->SetAsInteger(1);
  Criteria.FieldByName(QStringLiteral("NameOpt"))->SetAsInteger(3);
}

// With no source row the condition stays empty. ReadSourceRow must come first, because it loads
// the row into the very record that the condition is built from.
void TFormCorrectFirm::GetFindCondition(QString& Where) {
  Where.clear();
  if (ReadSourceRow()) Where = FirmFindCondition(Criteria, *Ref->Record());
}

void TFormCorrectFirm::RegisterCandidate() {
  if (!HasGuid || !CandidateList || !CandidateList->HasRecords()) return;
  const Variant key = CandidateList->CurrentKey();
  // The GuidID is read from the table, not from the list, so one assigned since the list was
  // opened is not replaced.
  if (!RefKeyIsEmpty(RefRowGuid(*Ref, key))) return;
  if (!AskYesNo(QStringLiteral("Зарегистрировать юр.лицо?"), QStringLiteral("Регистрация"), true)) return;
  TAmbQuery q;
  q.SetDatabaseName(Ref->GetDatabaseName());
  q.SQL().Assign({QStringLiteral("UPDATE ") + Ref->GetTableName() + QStringLiteral(" SET"), QStringLiteral("  GuidID = gen_random_uuid()"),
                  QStringLiteral("WHERE ") + CodeField + QStringLiteral(" = ") + SqlVarLiteral(key)});
  RunQuery(&q, false);
  // The server generates the new GuidID, so the window's copy is read again when the registered
  // row is the receiver. Otherwise the link row of a later merge would carry the old empty value.
  if (SqlVarLiteral(key) == SqlVarLiteral(ReceiverKey())) ReceiverGuid = RefRowGuid(*Ref, key);
  // Without this the reopening below would clear the chosen receiver, see CandidatesReopened.
  ClearOnReopen = false;
  // The source list's position is taken before any reopening, so that it can return to the same
  // row.
  const Variant srcAt = SourceList ? SourceList->CurrentKey() : Variant();
  CandidateList->LocateKey(key);
  CandidateList->Reopen();
  if (SourceList) {
    SourceList->LocateKey(srcAt);
    SourceList->Reopen();
  }
}

// ---- criteria dialog ----

TFormFindFirm::TFormFindFirm(QWidget* Parent) : TFormFindRef(Parent) {
  setObjectName(QStringLiteral("FormFindFirm"));
  DesignCaption = QStringLiteral("Критерии нахождения юр.лица");
  setWindowTitle(DesignCaption);
  auto* box = new QWidget(this);
  auto* l = new QHBoxLayout(box);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Должны сопадать..."), box));
  eName = new QCheckBox(QStringLiteral("Наименование"), box);
  eInn = new QCheckBox(QStringLiteral("ИНН"), box);
  eAccount = new QCheckBox(QStringLiteral("Р/счет"), box);
  eKPP = new QCheckBox(QStringLiteral("КПП"), box);
  eName->setObjectName(QStringLiteral("eName"));
  eInn->setObjectName(QStringLiteral("eInn"));
  eAccount->setObjectName(QStringLiteral("eAccount"));
  eKPP->setObjectName(QStringLiteral("eKPP"));
  for (QCheckBox* c : {eName, eInn, eAccount, eKPP}) left->addWidget(c);
  eNameOpt = new QGroupBox(box);
  eNameOpt->setObjectName(QStringLiteral("eNameOpt"));
  // The button ids 0 to 3 are the values kept in NameOpt.
  NameOptGroup = AddMatchOptions(eNameOpt);
  l->addLayout(left);
  l->addWidget(eNameOpt);
  connect(eName, &QCheckBox::toggled, this, [this](bool On) { eNameOpt->setEnabled(On); });
  AddControl(box);
}

TFormFindFirm::~TFormFindFirm() = default;

void TFormFindFirm::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  auto val = [&](const char* c) { return CriterionValue(Rec, c); };
  eName->setChecked(val("Name"));
  eInn->setChecked(val("INN"));
  eAccount->setChecked(val("Account"));
  eKPP->setChecked(val("KPP"));
  // No button has an id outside 0 to 3; the current choice then stays.
  if (QAbstractButton* b = NameOptGroup->button(val("NameOpt"))) b->setChecked(true);
  // The toggled signal comes only on a change, so a box that was and stays unticked would leave
  // the options enabled without this line.
  eNameOpt->setEnabled(eName->isChecked());
}

// NameOpt alone is no criterion: at least one of the four boxes must be ticked, or nothing is
// written and the dialog reports it.
bool TFormFindFirm::ValidateRecord() {
  if (!eName->isChecked() && !eInn->isChecked() && !eAccount->isChecked() && !eKPP->isChecked()) return NoCriterion(eName);
  SetCriterion("Name", eName->isChecked());
  SetCriterion("INN", eInn->isChecked());
  SetCriterion("Account", eAccount->isChecked());
  SetCriterion("KPP", eKPP->isChecked());
  // checkedId is -1 when no button is checked; it is stored as 0.
  SetCriterion("NameOpt", std::max(0, NameOptGroup->checkedId()));
  return true;
}

// ---- source list ----

TGridFirmSrc::TGridFirmSrc(QWidget* Parent) : TGridFirm(Parent), TRefSourceCodes(this, nUtils) {
  // TGridFirm is the first base, so nUtils already existed when it was handed to TRefSourceCodes.
  setObjectName(QStringLiteral("GridFirmSrc"));
}

TGridFirmSrc::~TGridFirmSrc() = default;

void TGridFirmSrc::EnsureFilterFields() {
  // The count is tested before the base adds its own fields; otherwise the codes filter would be
  // added again on each call.
  if (DBFlt()->GetFieldCount() > 0) return;
  TGridFirm::EnsureFilterFields();
  AddCodesFilter();
}

// The base writes its condition first, and the codes condition is then joined to it.
void TGridFirmSrc::GetWhere(QString& Text) {
  TGridFirm::GetWhere(Text);
  AppendCodesCond(Text);
}

// ---- candidate list ----

TGridFirmDst::TGridFirmDst(QWidget* Parent) : TGridRefDst(Parent) {
  setObjectName(QStringLiteral("GridFirmDst"));
  BtnRegister = ButtonBar->addAction(QStringLiteral("Регистрация"));
  BtnRegister->setObjectName(QStringLiteral("BtnRegister"));
  BtnRegister->setToolTip(QStringLiteral("Регистрация юр.лица"));
  SetControlTag(BtnRegister, 2000);
  DMBmp->AssignItemImage(BtnRegister, 11, true);
  Grid->OnDrawCell = [this](TAmbDBGrid*, int Col, int Row, QPainter* Painter, const QRect& Rect, TGridDrawState State) {
    DrawCell(Col, Row, Painter, Rect, State);
  };
}

TGridFirmDst::~TGridFirmDst() = default;

// A row with OldCode set gets the coloured background; one whose GuidID is null or empty is marked
// as unregistered. If the query has no GuidID column, no row counts as unregistered. Rows with
// neither mark take the default drawing.
void TGridFirmDst::DrawCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State) {
  bool imported = false, unregistered = false;
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active()) {
    const int row = Grid->GridModel()->DataSetRow(Row);
    if (row >= 0) {
      // The fields must be read from the row being drawn, not from the list's current row.
      TActiveRowScope scope(*ds, row);
      if (TField* f = ds->FindField(QStringLiteral("OldCode"))) imported = !f->IsNull() && f->AsInteger() != 0;
      if (TField* f = ds->FindField(QStringLiteral("GuidID"))) unregistered = f->IsNull() || f->AsString().isEmpty();
    }
  }
  if (!imported && !unregistered) {
    Grid->DefaultDrawCell(Painter, {Col, Row}, Rect, State);
    return;
  }
  DrawRowCell(Grid, Col, Row, Painter, Rect, State, imported ? kImported : QColor(), unregistered);
}

// The base gives the code and the name; each further column is added only if the record has it.
// GuidID depends on the owner's HasGuid, so Owner must be set before the query is built.
void TGridFirmDst::GetSelectList(QString& List) {
  TGridRefDst::GetSelectList(List);
  const QString alias = Ref->GetAliasPrefix();
  for (const char* c : {"City", "NameBank", "MFO", "Account", "ecode", "INN", "KPP"})
    if (RefHasColumn(Ref, c)) List += QLatin1Char(',') + alias + QLatin1String(c);
  // Rgn is the alias joined in AddJoins under the same test; the two must change together.
  if (RefHasColumn(Ref, "RgnCode")) List += QStringLiteral(",Rgn.Name RgnName");
  for (const char* c : {"SubAccount", "OldCode"})
    if (RefHasColumn(Ref, c)) List += QLatin1Char(',') + alias + QLatin1String(c);
  if (Owner && Owner->HasGuid) List += QLatin1Char(',') + alias + QStringLiteral("GuidID");
}

// A left join keeps the firms whose region is empty or unknown.
void TGridFirmDst::AddJoins(QStringList& Sql) {
  if (RefHasColumn(Ref, "RgnCode"))
    Sql << SqlLeftJoin(QStringLiteral("Reference Rgn"), QStringLiteral("Rgn.Code=") + Ref->GetAliasPrefix() + QStringLiteral("RgnCode"));
}

void TGridFirmDst::GetColumns(QStringList& List) {
  TGridRefDst::GetColumns(List);
  const struct {
    const char* Column;
    const char* Title;
  } columns[] = {{"INN", "ИНН"}, {"KPP", "КПП"}, {"City", "Город"}, {"NameBank", "Банк"},
                 {"MFO", "БИК"}, {"Account", "Расч.счет"}, {"ecode", "Тип"}};
  // AddFieldColumn passes over the columns that the record lacks, so the list needs no test here.
  for (const auto& c : columns) AddFieldColumn(List, QLatin1String(c.Column), true, QString::fromUtf8(c.Title));
  if (RefHasColumn(Ref, "RgnCode")) List << QStringLiteral("Район;RgnName;30");
  AddFieldColumn(List, QStringLiteral("SubAccount"), true, QStringLiteral("Лиц.счет"));
}

TGridSpr* TGridFirmDst::CreateSelectWindow() {
  auto* w = new TGridFirm(nullptr);
  w->nUtils->menuAction()->setVisible(false);
  return w;
}

// Registration shows only for references with GuidID and while viewing is available; it is enabled
// only when the current candidate has no GuidID yet.
void TGridFirmDst::UpdateCommands() {
  TGridRefDst::UpdateCommands();
  if (!BtnRegister) return;
  const bool guid = Owner && Owner->HasGuid;
  BtnRegister->setVisible(guid && BtnView && BtnView->isVisible());
  bool empty = false;
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active() && !ds->IsEmpty())
    if (TField* f = ds->FindField(QStringLiteral("GuidID"))) empty = f->IsNull() || f->AsString().isEmpty();
  BtnRegister->setEnabled(empty);
}

// Each line is "column=caption". The order is the order of rows in the merge dialog, and columns
// missing from the record are dropped there.
void TFormMergeFirm::GetFieldCaptions(QStringList& List) {
  TFormMergeRef::GetFieldCaptions(List);
  List << QStringLiteral("Inn=ИНН") << QStringLiteral("KPP=КПП") << QStringLiteral("name=Наименование")
       << QStringLiteral("FIO=ФИО руководителя") << QStringLiteral("address=Адрес") << QStringLiteral("Prim=Примечание")
       << QStringLiteral("Phone=Телефон") << QStringLiteral("eCode=Тип, группа") << QStringLiteral("FAddress=Факт. Адрес")
       << QStringLiteral("SubAccount=Лицевой счет") << QStringLiteral("NameBank=Наименование банка")
       << QStringLiteral("MFO=БИК банка") << QStringLiteral("Kabank=Коррсчет") << QStringLiteral("Account=Расчетный счет")
       << QStringLiteral("BranchBank=Филиал банка") << QStringLiteral("Country=Страна") << QStringLiteral("City=Город")
       << QStringLiteral("BankManager=Управляющий банком") << QStringLiteral("OKONH=Код ОКОНХ")
       << QStringLiteral("OKPO=Код ОПО") << QStringLiteral("BPCode=Код бюджетополучателя")
       << QStringLiteral("l_id=Номер лицензии") << QStringLiteral("License=Основание деятельности")
       << QStringLiteral("FIO_R=ФИО руководителя в родительном падеже") << QStringLiteral("Post=Должность руководителя")
       << QStringLiteral("Post_r=Должность руководителя в род. падеже");
}

// ShowModal gives mrOk only after a merge, because FormClose sets it from Merged. The window's
// destructor drops the temporary candidate table.
bool RunCorrectFirm(TCustomRef* Ref, const QString& Keys) {
  TFormCorrectFirm form;
  form.SetRef(Ref);
  form.SourceCodes = Keys;
  return form.ShowModal() == mrOk;
}

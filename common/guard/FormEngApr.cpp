/*
 * Builds one window for two kinds of equipment row, told apart by FlgGrp: 1 is a device, 2 a loop.
 * The constructor creates the panels of both, and ApplyModeToControls shows those that fit.
 * BindControls loads the texts and norms that are not fields of the record, sets FOpsType and
 * takes the row's own Wgh out of GrpWgh; ValidateRecord adds it back. Between the two, the update
 * callbacks of the edits recompute the dependent units in Record. FQuery is shared by the lookups,
 * each of which closes it before the next one starts.
 */
#include "FormEngApr.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngEquipment.h"
#include "EngFormControls.h"
#include "FldEdit.h"
#include "EngRecords.h"
#include "FldRec.h"
#include "GridEngAgrObj.h"
#include "GridEngAprs.h"
#include "NomOps.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

}  // namespace

TformEngApr::TformEngApr(QWidget* Parent) : TChildFormAvto(Parent), FQuery(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("formEngApr"));
  FQuery->SetDatabaseName(CurrentDatabaseName());
  FitToButtons = true;
  // The device type from reference 113, its name beside the code.
  eNomCode = NewFldRefLookup(this, QStringLiteral("eNomCode"), QStringLiteral("NomCode"), 90, 250);
  eNomCode->SetSysNo(kDeviceNomRef);
  // The name display is found by object name, so the lookup has to be created before this row.
  PNomCode = EngControlRow(this, "PNomCode", {{"Наименование", eNomCode}, {"", findChild<QWidget*>(QStringLiteral("eNomCodeName"))}});
  eNumber = EngFieldEdit(this, "eNumber", "INumber", 200);
  pNumber = EngControlRow(this, "pNumber", {{"Инвентарный номер", eNumber}});
  eComm = EngFieldEdit(this, "eComm", "comm");
  pComm = EngControlRow(this, "pComm", {{"Комментарий", eComm}});
  eQnt = EngFieldEdit(this, "eQnt", "Qnt", 80);
  eFlgAuto = new QCheckBox(U("Автоматический расчет УУ"));
  pQnt = EngControlRow(this, "pQnt", {{"Количество", eQnt}, {"", eFlgAuto}});
  // No field name: the edit shows a text made by ParentText, while the key itself goes to GrpCode
  // by hand. eAgrCode works the same way with AgrObjCode.
  eGrpCode = EngFieldEdit(this, "eGrpCode", "", 300);
  bGrpCode = new QToolButton(this);
  bGrpCode->setObjectName(QStringLiteral("bGrpCode"));
  bGrpCode->setText(QStringLiteral("..."));
  pGrpCode = EngControlRow(this, "pGrpCode", {{"Прибор", eGrpCode}, {"", bGrpCode}});
  eDate = new TDateEdit(this);
  eDate->setObjectName(QStringLiteral("eDate"));
  eDate->SetFieldName(QStringLiteral("begdate"));
  pDate = EngControlRow(this, "pDate", {{"Дата установки", eDate}});
  eAgrCode = EngFieldEdit(this, "eAgrCode", "", 300);
  bAgrCode = new QToolButton(this);
  bAgrCode->setObjectName(QStringLiteral("bAgrCode"));
  bAgrCode->setText(QStringLiteral("..."));
  pAgrCode = EngControlRow(this, "pAgrCode", {{"Дог.объект", eAgrCode}, {"", bAgrCode}});
  ePlnWgh = EngFieldEdit(this, "ePlnWgh", "PlnWgh", 80);
  eWgh = EngFieldEdit(this, "eWgh", "Wgh", 80);
  pUU = EngControlRow(this, "pUU", {{"УУ за 1", ePlnWgh}, {"УУ", eWgh}});
  // The last label of the row is the caption of eWgh. It is kept because ApplyModeToControls
  // rewords it for loops, so a further labelled edit in this row would break the lookup.
  lWgh = pUU->findChildren<QLabel*>().last();
  // These four edits carry no field name. BindControls fills them from nomops, and their panel
  // stays disabled in every mode.
  eBaseCnt = EngFieldEdit(this, "eBaseCnt", "", 60);
  eBaseUU = EngFieldEdit(this, "eBaseUU", "", 60);
  eOtherCnt = EngFieldEdit(this, "eOtherCnt", "", 60);
  eOtherUU = EngFieldEdit(this, "eOtherUU", "", 60);
  pInCtrl = new QWidget(this);
  pInCtrl->setObjectName(QStringLiteral("pInCtrl"));
  {
    auto* l = new QVBoxLayout(pInCtrl);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(U("Алгоритм расчета извещателей"), pInCtrl));
    l->addWidget(EngControlRow(pInCtrl, "pBase", {{"За базовые", eBaseCnt}, {"шт.", eBaseUU}, {"УУ", nullptr}}));
    l->addWidget(EngControlRow(pInCtrl, "pOther", {{"За каждые дополнительные", eOtherCnt}, {"шт.", eOtherUU}, {"УУ", nullptr}}));
  }
  eBaseLoopLen = EngFieldEdit(this, "eBaseLoopLen", "BaseLoopLen", 60);
  eBaseLoopUU = EngFieldEdit(this, "eBaseLoopUU", "BaseLoopUU", 60);
  eOtherLoopLen = EngFieldEdit(this, "eOtherLoopLen", "OtherLoopLen", 60);
  eOtherLoopUU = EngFieldEdit(this, "eOtherLoopUU", "OtherLoopUU", 60);
  eLoopLen = EngFieldEdit(this, "eLoopLen", "LoopLen", 60);
  eLoopWgh = EngFieldEdit(this, "eLoopWgh", "LoopWgh", 60);
  eHubUU1 = EngFieldEdit(this, "eHubUU1", "HubUU1", 60);
  eHubCnt = EngFieldEdit(this, "eHubCnt", "HubCnt", 60);
  eHubWgh = EngFieldEdit(this, "eHubWgh", "HubWgh", 60);
  eDiodUU1 = EngFieldEdit(this, "eDiodUU1", "DiodUU1", 60);
  eDiodCnt = EngFieldEdit(this, "eDiodCnt", "DiodCnt", 60);
  eDiodWgh = EngFieldEdit(this, "eDiodWgh", "DiodWgh", 60);
  // LoopPartUnits calculates these three, so typing into them is shut off.
  for (TFldEdit* e : {eLoopWgh, eHubWgh, eDiodWgh}) e->setReadOnly(true);
  PLoop = new QWidget(this);
  PLoop->setObjectName(QStringLiteral("PLoop"));
  {
    auto* l = new QVBoxLayout(PLoop);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(EngControlRow(PLoop, "pLoopBase", {{"Шлейф сигнализации длиной до", eBaseLoopLen}, {"м", eBaseLoopUU}, {"УУ", nullptr}}));
    l->addWidget(EngControlRow(PLoop, "pLoopOther", {{"За каждые последующие", eOtherLoopLen}, {"м", eOtherLoopUU}, {"УУ", nullptr}}));
    l->addWidget(EngControlRow(PLoop, "pLoopLen", {{"Длина", eLoopLen}, {"", eLoopWgh}}));
    l->addWidget(new QLabel(U("Разветвительные коробки, устройства соединительные"), PLoop));
    l->addWidget(EngControlRow(PLoop, "pHub", {{"", eHubUU1}, {"Кол-во", eHubCnt}, {"", eHubWgh}}));
    l->addWidget(new QLabel(U("Выносные (задающие) элементы шлейфа (резисторы, диоды и т.п.)"), PLoop));
    l->addWidget(EngControlRow(PLoop, "pDiod", {{"", eDiodUU1}, {"Кол-во", eDiodCnt}, {"", eDiodWgh}}));
  }
  for (QWidget* w : {PNomCode, pNumber, pComm, pQnt, pGrpCode, pDate, pAgrCode, pUU, pInCtrl, PLoop}) AddControl(w);

  // Both quantity and units per piece feed the same product, so a change of either recalculates
  // Wgh.
  const auto units = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DeviceUnits(); };
  eQnt->OnUpdateRecord = units;
  ePlnWgh->OnUpdateRecord = units;
  // The number passed on selects the part of the loop: 1 for the boxes, 2 for the end elements, 3
  // for the loop's length.
  eHubUU1->OnUpdateRecord = eHubCnt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { LoopPartUnits(1); };
  eDiodUU1->OnUpdateRecord = eDiodCnt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { LoopPartUnits(2); };
  for (TFldEdit* e : {eBaseLoopLen, eBaseLoopUU, eOtherLoopLen, eOtherLoopUU, eLoopLen})
    e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { LoopPartUnits(3); };
  connect(bGrpCode, &QToolButton::clicked, this, [this] { ChooseParent(); });
  connect(bAgrCode, &QToolButton::clicked, this, [this] { ChooseAgreementObject(); });
  // textEdited comes from typing only, not from setText, so putting the old text back does not
  // call this again. Clearing the edit drops the link; any other typing is undone, since a
  // contract object can be set only through the button.
  connect(eAgrCode, &QLineEdit::textEdited, this, [this](const QString& Text) {
    if (!Record) return;
    if (Text.isEmpty()) Record->FieldByName(QStringLiteral("AgrObjCode"))->SetAsInteger(0);
    else eAgrCode->setText(AgreementText());
  });
  // Only clearing means something: the loop then hangs at the top.
  connect(eGrpCode, &QLineEdit::textEdited, this, [this](const QString& Text) {
    if (!Record) return;
    if (Text.isEmpty()) Record->FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(0);
    else eGrpCode->setText(ParentText());
  });
  // clicked is not sent by setChecked, so BindControls can show the flag without writing to the
  // record. The field holds the opposite of the box: checked stores 0.
  connect(eFlgAuto, &QCheckBox::clicked, this, [this](bool Checked) {
    if (Record) Record->FieldByName(QStringLiteral("FlgNotAuto"))->SetAsInteger(Checked ? 0 : 1);
  });
}

TformEngApr::~TformEngApr() = default;

// A missing record, a missing field and a null all read as 0, so callers need no checks of their
// own but cannot tell these cases from a stored 0.
int TformEngApr::Int(const char* Name) const {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

double TformEngApr::Flt(const char* Name) const {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsFloat() : 0;
}

// Does nothing when there is no record or the record lacks the field.
void TformEngApr::SetFlt(const char* Name, double Value) {
  if (TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr) f->SetAsFloat(Value);
}

// Text for the key in GrpCode: empty for 0 or for a row that is not found. The left join keeps a
// parent that has no nomenclature entry.
QString TformEngApr::ParentText() {
  const int grp = Int("GrpCode");
  if (!grp) return QString();
  QString parent;
  RunQueryLines(FQuery.get(), true,
                {QStringLiteral("SELECT a.FlgGrp, a.Comm, n.name FROM EngObjApr a LEFT JOIN nomenclature n ON n.keynom=a.NomCode WHERE a.AprKey=") +
                 SqlIntLiteral(grp)});
  if (!FQuery->IsEmpty()) {
    // A device is named by its nomenclature, a loop by its comment with a prefix, any other row by
    // its comment alone.
    const int kind = FQuery->Fields(0)->AsInteger();
    parent = kind == 1 ? FQuery->Fields(2)->AsString() : kind == 2 ? U("(Шлейф)") + FQuery->Fields(1)->AsString() : FQuery->Fields(1)->AsString();
  }
  FQuery->Close();
  return parent;
}

// Works from AgrObjCode in the record, so the record has to be changed before the text is asked
// for. The inner join leaves the text empty when the contract object has no agreement header.
QString TformEngApr::AgreementText() {
  const int code = Int("AgrObjCode");
  if (!code) return QString();
  QString agr;
  RunQueryLines(FQuery.get(), true,
                {QStringLiteral("SELECT h.AgrNum, h.SgnDate, o.Name FROM AgrObj o JOIN AgrHdr h ON h.AgrKey=o.AgrCode WHERE o.ObjKey=") +
                 SqlIntLiteral(code)});
  if (!FQuery->IsEmpty())
    agr = U("Дог.№ ") + FQuery->Fields(0)->AsString().trimmed() + U(" от ") + DateToStrDmy(FQuery->Fields(1)->AsDateTime()) + U("; ") +
          FQuery->Fields(2)->AsString();
  FQuery->Close();
  return agr;
}

void TformEngApr::ChooseAgreementObject() {
  if (!Record) return;
  const int obj = Int("ObjCode");
  auto grid = std::make_unique<TGridEngAgrObj>(this);
  TEngObjRec master(CurrentDatabaseName());
  // The list's kind follows the object's own; without an object, or when it cannot be read, kind 1
  // is used.
  grid->SetKind(obj && master.ReadByKey(Variant(std::int64_t(obj))) ? FieldIntOf(master, QStringLiteral("Kind")) : 1);
  grid->Linked = true;
  grid->MasterKey = obj;
  grid->AskFilter = false;
  grid->SetActions(MakeActionSet({actView, actSelect}));
  // Starts the list at the contract object already chosen.
  grid->LocateKey(Variant(std::int64_t(Int("AgrObjCode"))));
  Variant k;
  // Leaving the list without a choice, or with key 0, keeps the present link.
  if (!grid->ExecuteSelect(k) || k.ToInt() == 0) return;
  Record->FieldByName(QStringLiteral("AgrObjCode"))->SetAsInteger(k.ToInt());
  eAgrCode->setText(AgreementText());
}

// Any key of a confirmed choice is stored, 0 included; a cancelled choice leaves GrpCode as it
// was.
void TformEngApr::ChooseParent() {
  if (!Record) return;
  int key = 0;
  if (!SelectLoopParent(Int("ObjCode"), Int("GrpCode"), key, this)) return;
  Record->FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(key);
  eGrpCode->setText(ParentText());
}

void TformEngApr::GetCaptionText(QString& Text) {
  TChildFormAvto::GetCaptionText(Text);
  const int grp = Int("FlgGrp");
  DesignCaption = grp == 1 ? U("Прибор") : grp == 2 ? U("Шлейф") : QString();
}

void TformEngApr::BindControls() {
  // BindControls can run more than once for one record, and a second subtraction would spoil the
  // sum; FGrpTaken prevents it. With GrpWgh 10 and Wgh 4 the record holds 6 while it is edited.
  if (Record && !FGrpTaken) {
    // While editing GrpWgh holds only what lies below the row.
    SetFlt("GrpWgh", Flt("GrpWgh") - Flt("Wgh"));
    FGrpTaken = true;
  }
  TChildFormAvto::BindControls();
  if (!Record) return;
  eGrpCode->setText(ParentText());
  eAgrCode->setText(AgreementText());
  // Reset first, so a device without a nomops row does not keep the type of the record bound
  // before.
  FOpsType = 0;
  RunQueryLines(FQuery.get(), true,
                {QStringLiteral("SELECT OpsType, BaseCnt, BaseUU, OtherCnt, OtherUU FROM nomops WHERE nomcode=") + SqlIntLiteral(Int("NomCode"))});
  if (!FQuery->IsEmpty()) {
    FOpsType = FQuery->Fields(0)->AsInteger();
    eBaseCnt->setText(FQuery->Fields(1)->AsString());
    eBaseUU->setText(FQuery->Fields(2)->AsString());
    eOtherCnt->setText(FQuery->Fields(3)->AsString());
    eOtherUU->setText(FQuery->Fields(4)->AsString());
  }
  FQuery->Close();
  eFlgAuto->setChecked(Int("FlgNotAuto") == 0);
  // Comes after the query, because DeviceUnits looks at FOpsType.
  DeviceUnits();
  // The loop parts are recalculated on binding in mode 1 only; in the other modes the stored
  // figures are shown until an edit changes.
  if (Mode == 1 && Int("FlgGrp") == 2)
    for (int part : {1, 2, 3}) LoopPartUnits(part);
}

// Keeps Wgh equal to quantity times units per piece. With PlnWgh 0.5 a quantity of 3 gives 1.5,
// while 2.5 counts as 2 pieces and gives 1. Loops and devices of type 2 are left alone.
void TformEngApr::DeviceUnits() {
  if (!Record || Int("FlgGrp") != 1 || FOpsType == 2) return;
  const double pln = Flt("PlnWgh");
  // No units per piece means there is nothing to multiply, so the total is open for typing and is
  // not overwritten.
  const bool typed = pln == 0;
  eWgh->setReadOnly(!typed);
  if (typed) return;
  // Pieces counted whole, a half to the even neighbour.
  SetFlt("Wgh", std::nearbyint(Flt("Qnt")) * pln);
  // The value was set in the record behind the edit's back, so the edit has to be told to show it.
  eWgh->ShowFieldValue();
}

// Each part writes its own weight field and redraws its edit; Wgh of the loop itself is not
// changed here.
void TformEngApr::LoopPartUnits(int Part) {
  if (!Record) return;
  if (Part == 1) {
    SetFlt("HubWgh", CountUnits(Flt("HubCnt"), Flt("HubUU1")));
    eHubWgh->ShowFieldValue();
  } else if (Part == 2) {
    SetFlt("DiodWgh", CountUnits(Flt("DiodCnt"), Flt("DiodUU1")));
    eDiodWgh->ShowFieldValue();
  } else {
    // The order of arguments matters: the step for further metres comes before the base one, and
    // within each pair units come before length. All five are plain doubles, so a swap would
    // compile unnoticed.
    SetFlt("LoopWgh", LoopUnits(Flt("LoopLen"), Flt("OtherLoopUU"), Flt("OtherLoopLen"), Flt("BaseLoopUU"), Flt("BaseLoopLen")));
    eLoopWgh->ShowFieldValue();
  }
}

void TformEngApr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Modes 3 and 4 count as not editing, whatever IsEditMode says of them.
  const bool editing = Mode != 3 && Mode != 4 && IsEditMode(Mode);
  const int grp = Int("FlgGrp");
  for (QWidget* w : {pNumber, pComm, pQnt, pGrpCode, pUU, pAgrCode, PNomCode, PLoop}) SetControlEnabled(w, editing);
  // A device of type 1 that sits under a parent cannot have its contract object changed here. This
  // has to follow the loop above, which has just enabled the panel.
  if (grp == 1 && FOpsType == 1 && Int("GrpCode") != 0) SetControlEnabled(pAgrCode, false);
  // The installation date can be changed only while the row has no HstCode.
  SetControlEnabled(pDate, editing && Int("HstCode") == 0);
  SetControlEnabled(pInCtrl, false);
  pGrpCode->setVisible(grp == 2);
  PLoop->setVisible(grp == 2);
  // The detector norms matter for devices of type 2 only. The same type hides the quantity and the
  // units per piece below.
  pInCtrl->setVisible(grp == 1 && FOpsType == 2);
  const bool loop = grp == 2;
  PNomCode->setVisible(!loop);
  pNumber->setVisible(!loop);
  pQnt->setVisible(!loop && FOpsType != 2);
  eFlgAuto->setVisible(!loop && FOpsType == 1);
  ePlnWgh->setVisible(!loop && FOpsType != 2);
  // The first label of the row is the caption of ePlnWgh and is hidden together with it.
  pUU->findChildren<QLabel*>().first()->setVisible(!loop && FOpsType != 2);
  lWgh->setText(loop ? U("УУ за вход") : U("УУ"));
  if (grp == 1 && FOpsType != 1 && FOpsType != 2) eWgh->setReadOnly(true);
  if (grp == 1 && FOpsType != 2) DeviceUnits();
}

bool TformEngApr::ValidateRecord() {
  if (Mode == 1 || Mode == 2 || Mode == 8) {
    // The counterpart of the subtraction in BindControls, done before the base class looks at the
    // record. If 6 was left below the row and Wgh is now 5, GrpWgh becomes 11.
    SetFlt("GrpWgh", Flt("GrpWgh") + Flt("Wgh"));
    // Lets the next BindControls take the row's own part out again.
    FGrpTaken = false;
  }
  return TChildFormAvto::ValidateRecord();
}

/*
 * Sets up the stock workstation, from process-wide options to the dialog that edits the stock
 * section's workplace. OnRightsLoaded has to run before CreateSections, which reads UseSmeta to
 * decide on the estimates sections. LoadSectionSettings then makes sure that a workplace is set
 * and ends the start if none is chosen. The dialog edits a record of its own, and SaveRecord
 * copies the values into the section, so a cancelled dialog leaves the section as it was.
 */
#include "StorArm.h"
#include "BilCustomSection.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BuhSection.h"
#include "FldCheckBox.h"
#include "FormNomStor.h"
#include "GridOptions.h"
#include "Nomenclature.h"
#include "QueryUtils.h"
#include "RspSection.h"
#include "SessionSettings.h"
#include "StorDef.h"
#include "UsrRights.h"
#include "Workplace.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Names match in any letter case, so a section registered as "bil" also counts as "Bil".
bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The constant exists for its initialiser, which sets the dialog hook during static
// initialisation, with no call from the program.
const bool GHookInstalled = [] {
  InstallStorInitHook();
  return true;
}();

}  // namespace

void SetStorOptions() {
  ProgramId = QStringLiteral("Stor");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
}

// ---- workstation ----

TStorArm::TStorArm(QObject* Owner) : TCustomArm(Owner) {
  VarFltSynchroDates = false;
  ArmTitle = QStringLiteral("Складской учет");
  SetTitle(ArmTitle);
  ArmLabel = QStringLiteral("STOR");
}

TStorArm::~TStorArm() = default;

// Gives nullptr when there is no current workstation or it is of another class, so callers must
// test the result.
TStorArm* StorArm() { return dynamic_cast<TStorArm*>(CurrentArm()); }

void TStorArm::OnRightsLoaded(TUsrRights& Rights) {
  TCustomArm::OnRightsLoaded(Rights);
  bool smeta = false;
  try {
    // A right that is not found leaves smeta false, and one whose value cannot be read as a
    // boolean ends in the handler with the same result.
    if (const TUsrRight* r = Rights.FindRight(kStorRightsGroup, QStringLiteral("Работаем со сметами"))) smeta = r->GetAsBoolean();
  } catch (const std::exception&) {
    smeta = false;
  }
  // The table is looked up only for users who have the right.
  UseSmeta = smeta && ::TableExists(QStringLiteral("SmHdr"));
}

void TStorArm::CreateSections() {
  // "Бухгалтерия" and "stor" register themselves when their libraries load.
  if (!Registered(QStringLiteral("Бухгалтерия")))
    RegisterArmSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия"));
  if (!Registered(kStorSectionName)) RegisterArmSection(ArmSectionClass<TStorSection>(), kStorSectionName, kStorRightsGroup);
  if (UseSmeta && StorArmHooks::RegisterSmSections) StorArmHooks::RegisterSmSections();
  // An empty std::function throws when called, so the hook is tested first; the name check keeps a
  // repeated call from registering the section twice.
  if (StorArmHooks::RegisterBilSection && !Registered(QStringLiteral("Bil"))) StorArmHooks::RegisterBilSection();
  if (StorArmHooks::RegisterMfSection && !Registered(QStringLiteral("Assets"))) StorArmHooks::RegisterMfSection();
  if (!Registered(QStringLiteral("RSP")))
    RegisterArmSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP"), QStringLiteral("Подотчет"));
  // The base call comes last, so that it runs with the registrations complete.
  TCustomArm::CreateSections();
}

bool TStorArm::InitProgramObjects() {
  if (!TCustomArm::InitProgramObjects()) return false;
  RegisterStorReportPoints();
  UseDragMet = ::TableExists(QStringLiteral("NomDragMet"));
  // Called with false too: if the table is gone at a later call in the same process, the common
  // nomenclature window comes back.
  UseNomStorForm(UseDragMet);
  return true;
}

bool TStorArm::LoadSectionSettings() {
  // AcceptDefaultSettings is false here, so a failed load ends the start unless a derived
  // workstation overrides it.
  if (!TCustomArm::LoadSectionSettings() && !AcceptDefaultSettings()) return false;
  TStorSection* section = FindStorSection();
  // A workplace of blanks counts as none; without a stock section there is nothing to ask for and
  // the start goes on.
  if (!section || !section->GetPlace().trimmed().isEmpty()) return true;
  // No workplace yet: it is asked for now, and a cancel ends the start.
  if (!section->Configure()) return false;
  // The bill and payment places default to the workplace just chosen.
  if (TBilCustomSection* bil = BilSectionOrNull()) return bil->LoadSettings();
  return true;
}

void RegisterStorReportPoints() {
  TXLReportPointData* points = XLReportPoints();
  // Each point is looked up first, so a second call neither registers it again nor overwrites its
  // comment.
  if (!points->FindPoint(QStringLiteral("MainMenuPoint"))) {
    TXLReportPointItem* p = points->RegisterPoint(QStringLiteral("MainMenuPoint"), QStringLiteral("Отчеты в главном меню"), false);
    p->Comment = QStringList{QStringLiteral("Это точка вызова для общих отчетов,"), QStringLiteral("не требующих дополнительных сведений.")};
  }
  if (!points->FindPoint(QStringLiteral("DocPoint"))) {
    TXLReportPointItem* p = points->RegisterPoint(QStringLiteral("DocPoint"), QStringLiteral("Отчеты в документах"), false,
                                                  {QStringLiteral("Документ")}, {TXLPointParamItem::pkRecord});
    p->Comment = QStringList{QStringLiteral("Данная точка вызова может использоватся отчетами"),
                             QStringLiteral("которым необходима запись из таблицы документов")};
    if (p->ParamDefs.Count() > 0) p->ParamDefs.Param(0)->Comment = QStringLiteral("Запись из таблицы документа");
  }
}

// ---- configuration dialog ----

TFormStorInit::TFormStorInit(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorInit"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Конфигурация  АРМа");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("StorInit"));
  // The field names must stay the same as those given to the editors below and read in Setup and
  // SaveRecord.
  FRec.DeclareFields({"Place VARCHAR(10)", "ShowProvEnd INT"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(PTop);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(2, 1);
  LPlace = new QLabel(QStringLiteral("Рабочее место"), PTop);
  LPlace->setObjectName(QStringLiteral("LPlace"));
  EPlace = new TAmbFldRefLookup(PTop);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("Place"));
  EPlace->SetLabelControl(LPlace);
  EPlace->setFixedWidth(90);
  auto* display = new TAmbLabel(PTop);
  display->setObjectName(QStringLiteral("EPlaceName"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(200);
  EPlace->SetDisplayControl(display);
  grid->addWidget(LPlace, 0, 0);
  grid->addWidget(EPlace, 0, 1);
  grid->addWidget(display, 0, 2);
  EShowProvEnd = new TFldCheckBox(PTop);
  EShowProvEnd->setObjectName(QStringLiteral("EShowProvEnd"));
  EShowProvEnd->setText(QStringLiteral("Показывать проводки после редактирования"));
  EShowProvEnd->SetFieldName(QStringLiteral("ShowProvEnd"));
  grid->addWidget(EShowProvEnd, 1, 0, 1, 3);
  AddControl(PTop);
  BtnCancel->setText(QStringLiteral("Отмена"));
  resize(520, 10);
}

// Deleting a child widget also takes it off its parent's list, so the base destructor does not
// free PTop a second time.
TFormStorInit::~TFormStorInit() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

// Section is kept as a bare pointer and must outlive the form's use; with nullptr the fields are
// not filled and SaveRecord stores nothing in a section.
void TFormStorInit::Setup(TStorSection* Section) {
  FSection = Section;
  if (Section) {
    FRec.FieldByName(QStringLiteral("Place"))->SetAsString(Section->GetPlace());
    FRec.FieldByName(QStringLiteral("ShowProvEnd"))->SetAsInteger(Section->GetShowProvEnd());
  }
  // Comes after the fields are filled, so that the loaded values do not count as the user's edits.
  FRec.SetModified(false);
  EPlace->SetupForRef(WorkplaceRef(), 90, LPlace, true, 4);
}

bool TFormStorInit::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The base class goes first: if it refuses the save, the section has not been touched.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (!FSection) return true;
  // With "W1" set, typing "w1 " gives "w1" after trimming, compares equal, and the section keeps
  // "W1".
  const QString place = FRec.FieldByName(QStringLiteral("Place"))->GetAsString().trimmed();
  // The same workplace in other letter case is the same workplace: its lists stay loaded.
  if (place.compare(FSection->GetPlace(), Qt::CaseInsensitive) != 0) FSection->SetPlace(place);
  const int show = FRec.FieldByName(QStringLiteral("ShowProvEnd"))->GetAsInteger();
  // The setter is called just for a real change, as with the workplace above.
  if (show != FSection->GetShowProvEnd()) FSection->SetShowProvEnd(show);
  FSection->SaveSettings();
  FSection->SetModified(false);
  return true;
}

bool ShowStorInit(TStorSection& Section) {
  TFormStorInit form;
  form.Setup(&Section);
  // The form is given its own FRec as the record to change, so the edits stay in the form until
  // SaveRecord.
  form.SetModeAndRecord(actChange, form.GetRecord());
  return form.ShowModal() == mrOk;
}

void InstallStorInitHook() { StorHooks::EditStorSettings = ShowStorInit; }

/*
 * Sets up the clr workstation: its operator flags, its link settings and the dialog that edits
 * them. TClrArm hooks into the start of a session; the section "Clr" is registered once the
 * session is open, and the flags are derived when the rights are loaded. ClrSection then gives
 * other code the settings of the current workstation. The dialog edits a copy in its own record,
 * and the section receives the values only after a successful save.
 */
#include "ClrArm.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltDef.h"
#include "GridOptions.h"
#include "FltSelect.h"
#include "Firm.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UsrRights.h"
#include "XLReportPoints.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

// OperatorRight looks the right up by this text, so it is a key as well as a caption.
const QString ClrTitle = QStringLiteral("Расчетный центр");

namespace {

const QString kOperatorRight = QStringLiteral("Оператор");
const QString kFilterGroup = QStringLiteral("Общие справочники");
constexpr int kEmployeeRef = 3;
constexpr int kUserRef = 98;

// The comparison ignores case, so a name differing only in case counts as registered.
bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The operator right of the program's own group when it is a group right.
const TRGroupRight* OperatorRight(TUsrRights& Rights) {
  // A missing right and a right of another kind both end as nullptr.
  return dynamic_cast<const TRGroupRight*>(Rights.FindRight(ClrTitle, kOperatorRight));
}

}  // namespace

void SetClrOptions() {
  ProgramId = QStringLiteral("clr");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
}

// ==== TClrArm ====

TClrArm::TClrArm(QObject* Owner) : TCustomArm(Owner) {
  // New date and period filter fields do not follow each other's dates.
  VarFltSynchroDates = false;
  ArmTitle = ClrTitle;
  SetTitle(ClrTitle);
  SetArmLabel(QStringLiteral("clr"));
}

TClrArm::~TClrArm() = default;

TClrArm* ClrArm() { return dynamic_cast<TClrArm*>(CurrentArm()); }

void TClrArm::CreateSections() {
  // The statement sections must be registered before the base call that creates sections.
  RegisterStatementSections();
  TCustomArm::CreateSections();
}

// A session that failed to open registers nothing.
bool TClrArm::OpenSession() {
  if (!TCustomArm::OpenSession()) return false;
  RegisterClrSessionObjects();
  return true;
}

bool TClrArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

void TClrArm::OnRightsLoaded(TUsrRights& Rights) {
  TCustomArm::OnRightsLoaded(Rights);
  // Rights can be loaded again, so flags from the earlier load are cleared first.
  OperatorFlags.reset();
  if (const TRGroupRight* r = OperatorRight(Rights)) {
    // The index is the position of the chosen value: 0 sets no flag, 1 sets kOperator, 2 or more
    // sets both. The constants are bit positions in the bitset, not masks.
    if (r->Index > 0) OperatorFlags.set(kOperator);
    if (r->Index >= 2) OperatorFlags.set(kMainOperator);
  }
}

void TClrArm::OperatorUserCodes(QString& List) {
  // Set before the checks, so that the early return already leaves a list usable inside IN (...).
  List = QStringLiteral("NULL");
  TAmbDatabase* db = CurrentDatabase();
  const TRGroupRight* r = db ? OperatorRight(db->Rights()) : nullptr;
  if (!r) return;
  TAmbQuery q;
  q.SetDatabaseName(db->DatabaseName);
  // The value is matched by its stored text here, while OnRightsLoaded goes by its index, so a
  // change to the choices of this right touches both places. DISTINCT drops users found through
  // several rows, and the order keeps the text stable, such as "3,7,12".
  q.SQL().Assign({QStringLiteral("SELECT DISTINCT Usl.UsrCode"), QStringLiteral("FROM UsrList Usl"),
                  QStringLiteral("JOIN UsrRights R ON R.Usr = Usl.UsrCode"),
                  QStringLiteral("WHERE R.DefCode = ") + SqlIntLiteral(r->Key) + QStringLiteral(" AND R.Value IN (") +
                      SqlStrLiteral(QStringLiteral("Да")) + QLatin1Char(',') + SqlStrLiteral(QStringLiteral("Главный оператор")) +
                      QLatin1Char(')'),
                  QStringLiteral("ORDER BY 1")});
  RunQuery(&q, true);
  QStringList codes;
  for (q.First(); !q.Eof(); q.Next()) codes << QString::number(q.Fields(0)->AsInteger());
  q.Close();
  List = codes.join(QLatin1Char(','));
}

// Runs at every opened session, so each part first looks for what an earlier call registered.
void RegisterClrSessionObjects() {
  if (!Registered(kClrSectionName))
    RegisterArmSection(ArmSectionClass<TClrSection>(), kClrSectionName, QStringLiteral("Настройка экспорта"));
  TXLReportPointData* points = XLReportPoints();
  if (!points->FindPoint(QStringLiteral("MainMenuPoint"))) {
    TXLReportPointItem* p = points->RegisterPoint(QStringLiteral("MainMenuPoint"), QStringLiteral("Отчеты в главном меню"), true);
    p->Comment = QStringList{QStringLiteral("Это точка вызова для общих отчетов,"), QStringLiteral("не требующих дополнительных сведений.")};
  }
  TFltDefList& defs = FltDefList();
  // Finding the group ends the whole function; a registration added below this loop would be
  // skipped from the second call on.
  for (int i = 0; i < defs.Count(); ++i)
    if (defs.Item(i)->Group() == kFilterGroup) return;
  // CurrentGroup is shared by all filter definitions. It is cleared at the end so that later ones
  // do not fall into this group.
  defs.CurrentGroup = kFilterGroup;
  AddFltDefSelect(defs, QStringLiteral("Сотрудники"), QStringLiteral("ManCode"), QString(), kEmployeeRef);
  AddFltDefSelect(defs, QStringLiteral("Операторы"), QStringLiteral("OperCode"), QString(), kUserRef);
  defs.CurrentGroup.clear();
}

// ==== TClrSection ====

TClrSection::TClrSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
  // A virtual call in a constructor stays with the class under construction, so this is
  // TClrSection's own version.
  DeclareFields();
}

void TClrSection::DeclareFields() {
  // Guards against declaring the same fields twice when called again after the constructor.
  if (Record()->FieldCount() > 0) return;
  Record()->DeclareFields({"Host  VARCHAR(100)", "Port INT", "CallBackPort INT", "TimeOut INT"});
}

bool TClrSection::TableExists() {
  // The leading :: is needed because the member of the same name hides the global function.
  return TRecArmSection::TableExists() && ::TableExists(Record()->RecName(), Record()->DatabaseName());
}

bool TClrSection::LoadSettings() {
  // Loading is no change: nothing is written back for what was read or defaulted.
  const bool modified = Modified();
  // A missing table is no failure: the defaults below still apply. Only a failed read of an
  // existing table returns false.
  if (TableExists() && !TRecArmSection::LoadSettings()) return false;
  // Zero or a negative number becomes 50000; 1 is kept.
  if (TimeOut() < 1) FieldByName(QStringLiteral("TimeOut"))->SetAsInteger(kDefaultTimeOut);
  // The earlier flag is put back rather than cleared, so a change still waiting to be saved stays
  // marked.
  SetModified(modified);
  return true;
}

bool TClrSection::EditSettings() { return EditClrSettings(*this); }

QString TClrSection::Host() const { return FieldByName(QStringLiteral("Host"))->GetAsString().trimmed(); }
int TClrSection::Port() const { return FieldByName(QStringLiteral("Port"))->GetAsInteger(); }
int TClrSection::CallBackPort() const { return FieldByName(QStringLiteral("CallBackPort"))->GetAsInteger(); }
int TClrSection::TimeOut() const { return FieldByName(QStringLiteral("TimeOut"))->GetAsInteger(); }

// Raises instead of returning null, so callers can use the result directly.
TClrSection* ClrSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TClrSection*>(arm->SectionByName(kClrSectionName));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

// ==== TFormClrCfg ====

TFormClrCfg::TFormClrCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormClrCfg"));
  // FRec is only a buffer for the editors; its values leave through SaveRecord.
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Конфигурация  АРМа");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("ClrCfg"));
  // Must list the same fields as TClrSection::DeclareFields, because Setup and SaveRecord copy
  // them by name. A new setting has to be added to both declarations and both copy loops.
  FRec.DeclareFields({"Host  VARCHAR(100)", "Port INT", "CallBackPort INT", "TimeOut INT"});
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* page = Pages->AddPage(QStringLiteral("Настройки синхронизации"), QStringLiteral("TabSync"));
  auto* grid = new QGridLayout(page);
  int row = 0;
  // A Width of 0 leaves the editor free to grow with the window.
  const auto add = [&](const char* Name, const char* Field, const QString& Caption, int Width) {
    auto* label = new QLabel(Caption, page);
    auto* edit = new TFldEdit(page);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetFieldName(QString::fromLatin1(Field));
    edit->SetLabelControl(label);
    if (Width > 0) edit->setMaximumWidth(Width);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row++, 1);
    return edit;
  };
  EHost = add("EHost", "Host", QStringLiteral("Host"), 0);
  EPort = add("EPort", "Port", QStringLiteral("Port"), 90);
  ETimeOut = add("ETimeOut", "TimeOut", QStringLiteral("Timeout"), 90);
  ECallBackPort = add("ECallBackPort", "CallBackPort", QStringLiteral("Порт для обратной связи с клиентом"), 90);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  AddControl(Pages, 1);
  resize(460, 220);
}

TFormClrCfg::~TFormClrCfg() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete Pages;
  Pages = nullptr;
}

// Only the pointer is kept, so Section must outlive the form. Filling the buffer does not count as
// an edit, hence the reset flag.
void TFormClrCfg::Setup(TClrSection* Section) {
  FSection = Section;
  if (Section)
    for (const char* f : {"Host", "Port", "CallBackPort", "TimeOut"})
      FRec.FieldByName(QString::fromLatin1(f))->AssignValue(*Section->FieldByName(QString::fromLatin1(f)));
  FRec.SetModified(false);
}

// The section is touched only after the base has accepted the save. It is marked as changed here,
// not written to the table.
bool TFormClrCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (!FSection) return true;
  for (const char* f : {"Host", "Port", "TimeOut", "CallBackPort"})
    FSection->FieldByName(QString::fromLatin1(f))->AssignValue(*FRec.FieldByName(QString::fromLatin1(f)));
  FSection->SetModified(true);
  return true;
}

bool EditClrSettings(TClrSection& Section) {
  TFormClrCfg form;
  // The buffer is filled before SetModeAndRecord hands it to the editors.
  form.Setup(&Section);
  form.SetModeAndRecord(actChange, form.GetRecord());
  return form.ShowModal() == mrOk;
}

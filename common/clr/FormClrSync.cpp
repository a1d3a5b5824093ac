/*
 * Builds and runs a window that asks a synchronisation server for work on one region. The region
 * edit leads: each change of its text is looked up in ClrRegion, and the code found, or 0, goes
 * into FRegionCode and FRec. The constructor creates and wires the controls; BuildTop must follow
 * to lay them out, load the settings and bind the record. SendClick passes the checked region and
 * the values of the derived class's virtual methods to Client, which reports back through
 * OnResultShown. The first DoClose stops the listener and saves the settings.
 */
#include "FormClrSync.h"

#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "SyncClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

// Pads one-digit codes to two characters: 7 gives "07", 12 stays "12" and 100 stays "100". The
// padding also makes the text order of the list follow the numbers up to 99.
const QString kShifrExpr =
    QStringLiteral("CASE WHEN Code BETWEEN 0 AND 9 THEN '0' || CAST(Code AS TEXT) ELSE CAST(Code AS TEXT) END");

}  // namespace

TFormClrSync::TFormClrSync(QWidget* Parent) : TChildFormAvto(Parent), Client(new TSyncClient(this)) {
  WritesRecord = false;
  FixedCaptions = true;
  Client->ConnectFailText = QStringLiteral("Не удалось соединиться с сервером синхронизации.\r\n");
  FRec.SetRecName(QStringLiteral("ClrSync"));
  FRec.DeclareFields({"RegionCode INT", "Hour INT"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  LRegion = new QLabel(QStringLiteral("Для района"), PTop);
  ERegion = new TAmbFldSqlLookup(PTop);
  ERegion->setObjectName(QStringLiteral("ERegion"));
  ERegion->SetLookupDatabaseName(CurrentDatabaseName());
  SetShifrExpr(kShifrExpr);
  ERegion->EditFieldName = QStringLiteral("Shifr");
  ERegion->DropDownFieldNames = QStringLiteral("Shifr;Name");
  ERegion->DropDownKeyName = QStringLiteral("Code");
  // The edit shows the two-digit cipher ("07"): the chosen key must not replace it by "7".
  ERegion->TextToField = false;
  ERegion->SetLabelControl(LRegion);
  ERegion->setFixedWidth(60);
  LRegionName = new QLabel(PTop);
  LRegionName->setObjectName(QStringLiteral("LRegionName"));
  LRegionName->setFrameShape(QFrame::StyledPanel);
  LRegionName->setMinimumWidth(220);
  connect(ERegion, &QLineEdit::textChanged, this, [this] { RegionTextChanged(); });
  CbAuto = new QCheckBox(QStringLiteral("В автоматическом режиме"), PTop);
  CbAuto->setObjectName(QStringLiteral("CbAuto"));
  CbManual = new QCheckBox(QStringLiteral("В ручном режиме"), PTop);
  CbManual->setObjectName(QStringLiteral("CbManual"));
  // Exactly one of the two is ticked.
  connect(CbAuto, &QCheckBox::toggled, this, [this](bool On) { CbManual->setChecked(!On); });
  // The two handlers call each other, but the chain ends at once because setChecked emits toggled
  // only when the state really changes.
  connect(CbManual, &QCheckBox::toggled, this, [this](bool On) { CbAuto->setChecked(!On); });
  Progress = new QProgressBar(PTop);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setRange(0, 100);
  Progress->setValue(0);
  Progress->setTextVisible(false);
  // Client holds the bar through a QPointer, so its pointer becomes null when PTop is deleted,
  // although Client itself lives on as a child of the window.
  Client->Progress = Progress;
  BtnSend = new QPushButton(PTop);
  BtnSend->setObjectName(QStringLiteral("BtnSend"));
  BtnExit = new QPushButton(QStringLiteral("Выход"), PTop);
  BtnExit->setObjectName(QStringLiteral("BtnExit"));
  BtnLog = new QPushButton(QStringLiteral("Лог"), PTop);
  BtnLog->setObjectName(QStringLiteral("BtnLog"));
  BtnLog->setVisible(false);
  // The log button stays hidden until the first result is shown, and later requests do not hide it
  // again.
  Client->OnResultShown = [this] { BtnLog->setVisible(true); };
  connect(BtnSend, &QPushButton::clicked, this, [this] { SendClick(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { close(); });
  connect(BtnLog, &QPushButton::clicked, this, [this] { Client->ShowLog(); });
  // The window's own buttons take the place of the edit window's.
  PanelBtn->hide();
  AddControl(PTop, 1);
}

TFormClrSync::~TFormClrSync() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

// To be called from the derived constructor, after HourEdit and StoresRegion are set, as both are
// read here. The base constructor cannot do this work: virtual calls and metaObject() would still
// resolve to the base class there, so the settings section would be the wrong one.
void TFormClrSync::BuildTop() {
  auto* grid = new QGridLayout(PTop);
  grid->addWidget(LRegion, 0, 0);
  grid->addWidget(ERegion, 0, 1);
  grid->addWidget(LRegionName, 0, 2, 1, 2);
  grid->addWidget(CbAuto, 1, 0, 1, 2);
  grid->addWidget(CbManual, 1, 2, 1, 2);
  if (HourEdit) {
    auto* hours = new QHBoxLayout;
    hours->addWidget(new QLabel(QStringLiteral("За последние"), PTop));
    hours->addWidget(HourEdit);
    hours->addWidget(new QLabel(QStringLiteral("часов"), PTop));
    hours->addStretch(1);
    grid->addLayout(hours, 2, 0, 1, 4);
  }
  grid->addWidget(Progress, 3, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnLog);
  buttons->addStretch(1);
  buttons->addWidget(BtnSend);
  buttons->addWidget(BtnExit);
  grid->addLayout(buttons, 4, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(5, 1);
  LoadUserSettings();
  // The window edits its own record from the start, however it is opened.
  SetModeAndRecord(actChange, &FRec);
  // LoadUserSettings put the stored code into FRec only. This turns it into the text of the edit,
  // which in turn sets FRegionCode; a code that ClrRegion no longer has ends as an empty edit and
  // region 0.
  if (StoresRegion) SetRegionCode(FRec.FieldByName(QStringLiteral("RegionCode"))->GetAsInteger());
  resize(460, 10);
}

// The same expression serves the drop-down list, the way from code to cipher and the way from
// cipher to code. They must agree, or the text put in by SetRegionCode would not be found again by
// RegionTextChanged. Expr goes into the statements as raw SQL over the columns of ClrRegion.
void TFormClrSync::SetShifrExpr(const QString& Expr) {
  FShifrExpr = Expr;
  ERegion->SQL().Assign({QStringLiteral("SELECT Code, Name, ") + FShifrExpr + QStringLiteral(" AS Shifr"), QStringLiteral("FROM ClrRegion"),
                         QStringLiteral("ORDER BY Shifr")});
}

void TFormClrSync::SetRegionCode(int Code) {
  QString shifr;
  if (Code > 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT ") + FShifrExpr + QStringLiteral(" FROM ClrRegion WHERE Code=") + SqlIntLiteral(Code)});
    RunQuery(&q, true);
    if (!q.IsEmpty()) shifr = q.Fields(0)->AsString().trimmed();
    q.Close();
  }
  ERegion->setText(shifr);
  // setText emits no textChanged when the text stays the same, so the lookup is run explicitly.
  // When the text did change it simply runs twice with the same outcome.
  RegionTextChanged();
}

// Takes the name of the most derived class without its first letter, so TFormClrSync would give
// "FormClrSync". Each derived class thus has a section of its own, and renaming a class loses its
// stored settings.
QString TFormClrSync::SettingsSection() const { return QString::fromLatin1(metaObject()->className()).mid(1); }

bool TFormClrSync::AutoMode() const { return CbAuto->isChecked(); }

// Both calls are needed: while both boxes are still clear, setting CbAuto to false changes nothing
// and emits nothing, so CbManual has to be ticked directly.
void TFormClrSync::SetAutoMode(bool Value) { CbAuto->setChecked(Value); CbManual->setChecked(!Value); }

void TFormClrSync::SetRegionShifr(const QString& Shifr) { ERegion->setText(Shifr); }

bool TFormClrSync::ResultArrived() const { return Client->ResultState > 0; }

void TFormClrSync::RegionTextChanged() {
  // Cleared before the lookup, so an empty or unknown text never leaves the previous region in
  // force. The cipher must match in full: with the default expression "7" finds nothing and "07"
  // finds code 7, so half-typed input counts as no region.
  FRegionCode = 0;
  QString name;
  const QString shifr = ERegion->text().trimmed();
  if (!shifr.isEmpty()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT Code, Name FROM ClrRegion"), QStringLiteral("WHERE ") + FShifrExpr + QStringLiteral(" = ") +
                                                                             SqlStrLiteral(shifr)});
    RunQuery(&q, true);
    if (!q.IsEmpty()) {
      FRegionCode = q.Fields(0)->AsInteger();
      name = q.Fields(1)->AsString().trimmed();
    }
    q.Close();
  }
  FRec.FieldByName(QStringLiteral("RegionCode"))->SetAsInteger(FRegionCode);
  LRegionName->setText(name);
}

void TFormClrSync::LoadUserSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  // Without a settings file the window starts in automatic mode.
  SetAutoMode(ini ? ini->ReadBool(SettingsSection(), QStringLiteral("AutoMode"), true) : true);
  if (StoresRegion)
    FRec.FieldByName(QStringLiteral("RegionCode"))->SetAsInteger(ini ? ini->ReadInteger(SettingsSection(), QStringLiteral("RegionCode"), 0) : 0);
}

void TFormClrSync::SaveUserSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  // The defaults here must stay equal to those in LoadUserSettings, since a value equal to its
  // default is not meant to be stored and is read back as that default.
  ini->WriteBoolUnlessDefault(SettingsSection(), QStringLiteral("AutoMode"), AutoMode(), true);
  if (StoresRegion) ini->WriteIntegerUnlessDefault(SettingsSection(), QStringLiteral("RegionCode"), FRegionCode, 0);
}

bool TFormClrSync::CheckInput() {
  // FRegionCode is positive only when the current text matched a row of ClrRegion, so this also
  // refuses a text that is filled in but unknown.
  if (FRegionCode > 0) return true;
  ERegion->setFocus();
  ShowMessage(QStringLiteral("Необходимо указать район"));
  return false;
}

// Runs on the main thread and blocks it until the reply is read or the time is out. Errors raised
// by SendRequest pass through to the caller.
void TFormClrSync::SendClick() {
  if (!CheckInput()) return;
  const TSyncServer s = Server();
  Client->SendRequest(s.Host, s.Port, s.TimeOut, s.CallBackPort, Kind(), Direction(), FRegionCode, Parameter());
}

void TFormClrSync::DoClose(TCloseAction& Action) {
  // DoClose may be entered more than once; the listener is stopped and the settings are written
  // only the first time, while the base class is called every time.
  if (!FClosed) {
    FClosed = true;
    Client->StopListener();
    SaveUserSettings();
  }
  TChildFormAvto::DoClose(Action);
}


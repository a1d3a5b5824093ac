/*
 * Builds the workstation of the exchange: its settings section, the settings dialog and the main
 * window. TMain creates the arm and makes it current, and PayxchgSection then finds the section
 * through the current arm for the menu and the import. Settings live in two places: folders in the
 * section's record, the bank's code, extension and percentages in the shared table. The dialog
 * edits both through one temporary copy and splits them again when it is confirmed.
 */
#include "PayxchgArm.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbPageControl.h"
#include "ClrRef.h"
#include "ExchangeConfig.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridCbTpHdr.h"
#include "SaldoWindows.h"
#include "SessionSettings.h"

#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

namespace {

constexpr int kEmployeeRef = 3;
// Used both to register the section and to look it up, so the two cannot drift apart.
const QString kSection = QStringLiteral("payxchg");

}  // namespace

// ==== TPayxchgSection ====

TPayxchgSection::TPayxchgSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
  // Called from the constructor, this runs the version of this class, so the folder fields exist
  // before anything looks them up by name.
  DeclareFields();
}

void TPayxchgSection::DeclareFields() {
  TRecArmSection::DeclareFields();
  Record()->DeclareFields({"DirExpToCB VARCHAR(255)", "DirImpFromCB VARCHAR(255)"});
}

// The dialog edits a copy of the record, so a cancelled one leaves the section as it was and
// returns false.
bool TPayxchgSection::EditSettings() {
  TFormArmSet form;
  form.SetModeAndRecord(actChange, Record());
  return form.ShowModal() == mrOk;
}

void TPayxchgSection::GetExportFolder(QString& Folder) const { Folder = FieldByName(QStringLiteral("DirExpToCB"))->GetAsString().trimmed(); }
void TPayxchgSection::GetImportFolder(QString& Folder) const { Folder = FieldByName(QStringLiteral("DirImpFromCB"))->GetAsString().trimmed(); }

void TPayxchgSection::SetImportFolder(const QString& Folder) {
  TFldRec* f = FieldByName(QStringLiteral("DirImpFromCB"));
  // Choosing a file from the same folder again does not mark the section as modified.
  if (f->GetAsString() == Folder) return;
  f->SetAsString(Folder);
  SetModified(true);
}

QString TPayxchgSection::ExportFolder() const {
  QString f;
  GetExportFolder(f);
  return f;
}

QString TPayxchgSection::ImportFolder() const {
  QString f;
  GetImportFolder(f);
  return f;
}

// Never returns null, so callers use the result without a check. A missing section and one of
// another class both end in the second exception, since the cast gives null for each.
TPayxchgSection* PayxchgSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TPayxchgSection*>(arm->SectionByName(kSection));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

// ==== TPayxchgArm ====

TPayxchgArm::TPayxchgArm(QObject* Owner) : TCustomArm(Owner) {
  SetTitle(QStringLiteral("Обмен реестрами со Сбербанком"));
  SetArmLabel(QStringLiteral("payxchg"));
}

void TPayxchgArm::CreateSections() {
  const auto& regs = RegSections();
  // The list of registered sections outlives a single arm, so the name is looked for first,
  // whatever its case, and a second arm does not register it twice. This has to come before the
  // base call, which creates the sections.
  const bool known = std::any_of(regs.begin(), regs.end(), [](const TRegSection& r) { return r.Name.compare(kSection, Qt::CaseInsensitive) == 0; });
  if (!known) RegisterArmSection(ArmSectionClass<TPayxchgSection>(), kSection, QStringLiteral("СМС оповещение"));
  TCustomArm::CreateSections();
}

// ==== TFormArmSet ====

TFormArmSet::TFormArmSet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormArmSet"));
  DesignCaption = QStringLiteral("Настройка АРМа");
  setWindowTitle(DesignCaption);
  // The section stores itself once the dialog is confirmed; the copy has no table row to write.
  WritesRecord = false;
  auto* pages = new TAmbPageControl(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  PValues = pages->AddPage(QStringLiteral("Значения"), QStringLiteral("TabValues"));
  auto* outer = new QGridLayout(PValues);
  auto* group = new QGroupBox(QStringLiteral(" Параметры экспорта "), PValues);
  group->setObjectName(QStringLiteral("GbExport"));
  outer->addWidget(group, 0, 0);
  outer->setRowStretch(1, 1);
  auto* grid = new QGridLayout(group);
  int row = 0;
  // Adds one captioned editor bound to a field of the record and moves on to the next row.
  const auto add = [&](const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TFldEdit(group);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    grid->addWidget(new QLabel(Caption, group), row, 0);
    grid->addWidget(e, row, 1);
    ++row;
    return e;
  };
  EDirExpToCB = add(QStringLiteral("Папка экспорта в Сбербанк"), "EDirExpToCB", "DirExpToCB");
  BtnDir = new QPushButton(QStringLiteral("..."), group);
  BtnDir->setObjectName(QStringLiteral("BtnDir"));
  BtnDir->setFixedWidth(28);
  // The helper has already advanced the row, so row - 1 puts the button beside the folder editor
  // just added: row is 1 here and the button goes to row 0.
  grid->addWidget(BtnDir, row - 1, 2);
  ECbCode = add(QStringLiteral("Код клиента, предоставляемый Сбербанком"), "ECbCode", "CbCode");
  // Five characters match the CHAR(5) fields of the copy and the cut made when the settings are
  // saved.
  ECbCode->setMaxLength(5);
  ECbExt = add(QStringLiteral("Расширение упакованного файла"), "ECbExt", "CbExt");
  ECbExt->setMaxLength(5);
  EPrcExpToCB = add(QStringLiteral("% сбора Сбербанка (экспорт)"), "EPrcExpToCB", "PrcExpToCB");
  EPrcImpFromCB = add(QStringLiteral("% сбора Сбербанка (импорт)"), "EPrcImpFromCB", "PrcImpFromCB");
  grid->setColumnStretch(1, 1);
  AddControl(pages, 1);
  // On cancel the folder passed in is left untouched and false is returned, so the caller changes
  // nothing.
  ChooseFolder = [this](QString& Folder) {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), Folder);
    if (chosen.isEmpty()) return false;
    Folder = chosen;
    return true;
  };
  connect(BtnDir, &QPushButton::clicked, this, [this] {
    QString folder = EDirExpToCB->text();
    if (ChooseFolder && ChooseFolder(folder)) {
      EDirExpToCB->setText(folder);
      // The text was set by code rather than typed, so it is posted to the bound field explicitly.
      EDirExpToCB->PostToField();
    }
  });
  resize(560, 260);
}

TFormArmSet::~TFormArmSet() {
  // The editors are bound to the copy, which goes before the base class frees them.
  delete PValues;
  PValues = nullptr;
}

// A table record is replaced by a private copy before the editors are bound; any other record, or
// null, goes to the base class unchanged.
void TFormArmSet::SetRecord(TFldsRec* Rec) {
  auto* table = dynamic_cast<TTableRec*>(Rec);
  if (!table) {
    TChildFormAvto::SetRecord(Rec);
    return;
  }
  // Not owned: the section's record has to outlive the dialog, because ValidateRecord writes the
  // folder back to it.
  FSectionRec = table;
  FCopy = std::make_unique<TTableRec>(*table);
  // The four shared settings are declared only on the copy, so they never become fields of the
  // workstation's own section.
  FCopy->DeclareFields({"CbCode CHAR(5) NULL", "CbExt CHAR(5) NULL", "PrcExpToCB FLOAT NULL", "PrcImpFromCB FLOAT NULL"});
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TExchangeConfig c = ReadExchangeConfig(&q);
  FCopy->FieldByName(QStringLiteral("CbCode"))->SetAsString(c.CbCode);
  FCopy->FieldByName(QStringLiteral("CbExt"))->SetAsString(c.CbExt);
  FCopy->FieldByName(QStringLiteral("PrcExpToCB"))->SetAsFloat(c.PrcExpToCB);
  FCopy->FieldByName(QStringLiteral("PrcImpFromCB"))->SetAsFloat(c.PrcImpFromCB);
  // Filling in the loaded values is not an edit by the user, so the mark is cleared before the
  // copy is bound.
  FCopy->SetModified(false);
  TChildFormAvto::SetRecord(FCopy.get());
}

// Runs the base checks first, then sends each value to its own store: the export folder to the
// section's record, the other four to the shared table. False keeps the dialog open.
bool TFormArmSet::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // Without a copy the dialog was given some other record, and there is nothing to split.
  if (!FCopy || !FSectionRec) return true;
  FSectionRec->FieldByName(QStringLiteral("DirExpToCB"))->SetAsString(FCopy->FieldByName(QStringLiteral("DirExpToCB"))->GetAsString());
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    SaveExchangeConfig(&q, FCopy->FieldByName(QStringLiteral("CbCode"))->GetAsString().trimmed(),
                       FCopy->FieldByName(QStringLiteral("CbExt"))->GetAsString().trimmed(),
                       FCopy->FieldByName(QStringLiteral("PrcExpToCB"))->GetAsFloat(),
                       FCopy->FieldByName(QStringLiteral("PrcImpFromCB"))->GetAsFloat());
  } catch (const EAbort&) {
    // An abort is a quiet stop, so unlike the errors below it shows no message.
    return false;
  } catch (const std::exception& e) {
    // The dialog stays open with what was typed.
    ShowQueryError(e);
    return false;
  }
  return true;
}

// ==== TMain ====

TMain::TMain(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("Main"));
  ModelessWindows = true;
  WindowCloseAction = 2;
  // No program identifier: no version check and no start record.
  ProgramId.clear();
  CheckVersionOnStart = false;
  Arm = new TPayxchgArm(this);
  // PayxchgSection searches the current arm, so without this the settings command and the import
  // would raise an exception.
  Arm->SetAsCurrent();
  setWindowTitle(Arm->GetTitle());

  NSaldo = new QAction(QStringLiteral("Реестр сальдо"), this);
  NSaldo->setObjectName(QStringLiteral("NSaldo"));
  // Both this action and the bank menu below are inserted before the reference menu, which gives
  // the order saldo, bank, references.
  menuBar()->insertAction(NMFRef->menuAction(), NSaldo);
  NSber = new QMenu(QStringLiteral("Сбербанк"), this);
  NSber->setObjectName(QStringLiteral("NSber"));
  NCbTpHdr = NSber->addAction(QStringLiteral("Реестр переводов Сбербанка"));
  NCbTpHdr->setObjectName(QStringLiteral("NCbTpHdr"));
  NCbTpLstAll = NSber->addAction(QStringLiteral("Расшифровка реестров переводов Сбербанка"));
  NCbTpLstAll->setObjectName(QStringLiteral("NCbTpLstAll"));
  menuBar()->insertMenu(NMFRef->menuAction(), NSber);
  NArmSettings = new QAction(QStringLiteral("Настройки АРМа"), this);
  NArmSettings->setObjectName(QStringLiteral("NArmSettings"));
  NMFConfig->addAction(NArmSettings);
  connect(NSaldo, &QAction::triggered, this, [this] { OpenWindow<TSaldoHdr>(); });
  connect(NCbTpHdr, &QAction::triggered, this, [this] { OpenWindow<TGridCbTpHdr>(); });
  connect(NCbTpLstAll, &QAction::triggered, this, [this] { OpenWindow<TGridCbTpLstAll>(); });
  // Errors are handled inside the handler, including those PayxchgSection raises, because an
  // exception must not escape into Qt's event loop.
  connect(NArmSettings, &QAction::triggered, this, [] {
    try {
      PayxchgSection()->Configure();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowQueryError(e);
    }
  });

  SPanel1 = new QLabel(this);
  SPanel1->setObjectName(QStringLiteral("SPanel1"));
  SPanel1->setMinimumWidth(150);
  SPanel2 = new QLabel(this);
  SPanel2->setObjectName(QStringLiteral("SPanel2"));
  SPanel2->setMinimumWidth(150);
  SPanel3 = new QLabel(this);
  SPanel3->setObjectName(QStringLiteral("SPanel3"));
  SPanel3->setMinimumWidth(50);
  statusBar()->addWidget(SPanel1);
  statusBar()->addWidget(SPanel2);
  // The stretch gives the last panel the width the other two leave free.
  statusBar()->addWidget(SPanel3, 1);
  NMFWindows->menuAction()->setVisible(true);
  resize(1100, 700);
}

bool TMain::StartWorkstation() {
  const bool started = TCustomMainForm::StartWorkstation();
  // The database is shown only after a successful start; a failed one leaves the panels as they
  // were.
  if (started) ShowDatabaseStatus();
  return started;
}

void TMain::ShowDatabaseStatus() {
  TAmbDatabase* db = CurrentDatabase();
  // With no current database the captions stay and the names are empty.
  SPanel2->setText(QStringLiteral("База: ") + (db ? db->DbName : QString()));
  SPanel3->setText(QStringLiteral("Алиас: ") + (db ? db->AliasName() : QString()));
}

void TMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  // The base class fills the list first; this program's two references are added after its
  // entries.
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << kEmployeeRef << kClrRegionRef;
}

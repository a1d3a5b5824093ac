/*
 * Edits how a grouped report is built: which group and sum fields it uses, in what order, and
 * three display options. SetGroups binds a TQGroups engine, moves its used fields to the front,
 * snapshots both lists and shows them in two grids. The check boxes write straight into the
 * engine, while the grids' marks go through WriteBack before a save or an accept. The first show
 * after a binding may also load a stored layout, so SetGroups should come before the form is
 * shown.
 */
#include "QGrpEdtForm.h"

#include "AmbIniFile.h"
#include "DMBmp.h"
#include "GridGrpEdt.h"
#include "GroupReport.h"
#include "ShellSettings.h"

#include <QtCore/QBuffer>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kAutoReadSection = QStringLiteral("QGroups_AutoRead");

// Brings the visible fields to the front in one pass. next never exceeds i, so a move touches no
// position beyond i and the scan skips nothing. For A, B, C, D with B and D visible, B moves from
// 1 to 0 and D from 3 to 1, and the visible ones stay in the order B, D.
template <class TFields>
void UsedFirst(TFields& Fields) {
  int next = 0;
  for (int i = 0; i < Fields.Count(); ++i)
    if (Fields.Items(i)->Visible) Fields.Move(i, next++);
}

template <class TFields>
QByteArray Snapshot(const TFields& Fields) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Fields.SaveToStream(buffer);
  return bytes;
}

// Bytes is taken by value because QBuffer needs a modifiable array; the caller's snapshot stays
// intact and can be restored again.
template <class TFields>
void Restore(TFields& Fields, QByteArray Bytes) {
  QBuffer buffer(&Bytes);
  buffer.open(QIODevice::ReadOnly);
  Fields.LoadFromStream(buffer);
}

}  // namespace

TQGrpEdtForm::TQGrpEdtForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("QGrpEdtForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  PanelOpt = new QWidget(this);
  PanelOpt->setObjectName(QStringLiteral("PanelOpt"));
  auto* opt = new QHBoxLayout(PanelOpt);
  opt->setContentsMargins(6, 4, 6, 2);
  CBNulls = new QCheckBox(QStringLiteral("Показывать пустые"), PanelOpt);
  CBNulls->setObjectName(QStringLiteral("CBNulls"));
  CBItogs = new QCheckBox(QStringLiteral("Выводить итоги"), PanelOpt);
  CBItogs->setObjectName(QStringLiteral("CBItogs"));
  eClearSame = new QCheckBox(QStringLiteral("Очищать одинаковые названия"), PanelOpt);
  eClearSame->setObjectName(QStringLiteral("eClearSame"));
  opt->addWidget(CBNulls);
  opt->addWidget(CBItogs);
  opt->addWidget(eClearSame);
  opt->addStretch(1);
  layout->addWidget(PanelOpt);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  PanelGrp = new QWidget(Splitter);
  PanelGrp->setObjectName(QStringLiteral("PanelGrp"));
  PanelSum = new QWidget(Splitter);
  PanelSum->setObjectName(QStringLiteral("PanelSum"));
  Splitter->addWidget(PanelGrp);
  Splitter->addWidget(PanelSum);
  layout->addWidget(Splitter, 1);
  GrdGrp = new TGridGrpEdtGrp(PanelGrp);
  GrdGrp->Embed(PanelGrp);
  GrdGrp->BtnSelect->setVisible(false);
  GrdSum = new TGridGrpEdtSum(PanelSum);
  GrdSum->Embed(PanelSum);
  GrdSum->BtnSelect->setVisible(false);

  ButtonBar = new QToolBar(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto add = [this](const char* name, const QString& caption, const QString& hint) {
    auto* a = ButtonBar->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    return a;
  };
  BtnCancel = add("BtnCancel", QStringLiteral("Отмена изм."), QStringLiteral("Отменить последние изменения"));
  BtnSave = add("BtnSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить вид отчета"));
  BtnRead = add("BtnRead", QStringLiteral("Прочитать"), QStringLiteral("Считать ранее сохраненный вид ведомости"));
  BtnAuto = add("BtnAuto", QStringLiteral("Авто"), QString());
  BtnAuto->setCheckable(true);
  BtnOk = add("BtnOk", QStringLiteral("Применить"), QStringLiteral("Составить отчет по выбранной форме"));
  BtnExit = add("BtnExit", QStringLiteral("Отказ"), QString());
  layout->addWidget(ButtonBar);

  connect(BtnCancel, &QAction::triggered, this, [this] { BtnCancelClick(); });
  connect(BtnSave, &QAction::triggered, this, [this] { BtnSaveClick(); });
  connect(BtnRead, &QAction::triggered, this, [this] { BtnReadClick(); });
  connect(BtnOk, &QAction::triggered, this, [this] { BtnOkClick(); });
  connect(BtnExit, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
  // Bound to triggered, not toggled: setChecked in SetupAutoRead then does not run BtnAutoClick
  // and write the setting back.
  connect(BtnAuto, &QAction::triggered, this, [this] { BtnAutoClick(); });
  // The three boxes use toggled, so a setChecked from code that changes the state also reaches the
  // engine. Without a bound engine they change nothing.
  connect(CBNulls, &QCheckBox::toggled, this, [this](bool on) {
    if (FGroups) FGroups->DisplayNulls = on;
  });
  connect(CBItogs, &QCheckBox::toggled, this, [this](bool on) {
    if (FGroups) FGroups->ShowSums = on;
  });
  connect(eClearSame, &QCheckBox::toggled, this, [this](bool on) {
    if (FGroups) FGroups->ClearSameGroup = on;
  });
  // Stays hidden until SetupAutoRead finds that the bound report can use it.
  BtnAuto->setVisible(false);
  UpdateButtons();
  resize(640, 360);
}

TQGrpEdtForm::~TQGrpEdtForm() = default;

// Saving and reading need a bound engine, a non-empty report id to file the layout under, and a
// user settings file.
bool TQGrpEdtForm::HasLayoutStore() const {
  return FGroups && !FGroups->ReportId().isEmpty() && ShellUserSettingsFile() != nullptr;
}

void TQGrpEdtForm::UpdateButtons() {
  BtnSave->setVisible(HasLayoutStore());
  BtnRead->setVisible(HasLayoutStore());
  // "Применить" and "Отказ" belong to the editor as a dialog of its own.
  const bool standalone = !parentWidget() || isWindow();
  BtnOk->setVisible(standalone);
  BtnExit->setVisible(standalone);
}

void TQGrpEdtForm::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  // Whether the form is a window or embedded in a page can change after construction, so the
  // buttons are decided again at each show.
  UpdateButtons();
  // Once per binding: coming back to the page must not read over the user's changes.
  if (!FAutoReadDone && FGroups) {
    FAutoReadDone = true;
    SetupAutoRead(true);
  }
}

// Needs a bound engine; each caller checks that first.
void TQGrpEdtForm::ReorderUsedFirst() {
  UsedFirst(FGroups->GrpFields());
  UsedFirst(FGroups->SumFields());
}

void TQGrpEdtForm::FillLists() {
  GrdGrp->SetFields(FGroups ? &FGroups->GrpFields() : nullptr);
  GrdSum->SetFields(FGroups ? &FGroups->SumFields() : nullptr);
}

void TQGrpEdtForm::SetGroups(TQGroups* Groups) {
  FGroups = Groups;
  FAutoReadDone = false;
  FGrpSnapshot.clear();
  FSumSnapshot.clear();
  if (Groups) {
    Groups->SetIniFile(ShellUserSettingsFile());
    ReorderUsedFirst();
    // Taken after the reordering, so a cancel returns to the used-first order.
    FGrpSnapshot = Snapshot(Groups->GrpFields());
    FSumSnapshot = Snapshot(Groups->SumFields());
    FDisplayNulls = Groups->DisplayNulls;
    // The boxes write into the engine: read every value before the first box moves.
    const bool nulls = Groups->DisplayNulls, sums = Groups->ShowSums, clear = Groups->ClearSameGroup;
    CBNulls->setChecked(nulls);
    CBItogs->setChecked(sums);
    eClearSame->setChecked(clear);
  }
  FillLists();
  UpdateButtons();
}

void TQGrpEdtForm::WriteBack() {
  GrdGrp->ApplyMarkTable();
  GrdSum->ApplyMarkTable();
}

// Goes back to the state at binding, not to the last saved or read layout, since neither of those
// renews the snapshots.
void TQGrpEdtForm::BtnCancelClick() {
  if (!FGroups) return;
  if (!FGrpSnapshot.isEmpty()) Restore(FGroups->GrpFields(), FGrpSnapshot);
  if (!FSumSnapshot.isEmpty()) Restore(FGroups->SumFields(), FSumSnapshot);
  CBNulls->setChecked(FDisplayNulls);
  // setChecked emits toggled only on a change, so the engine is set directly in case the box
  // already showed this value.
  FGroups->DisplayNulls = FDisplayNulls;
  FillLists();
}

void TQGrpEdtForm::BtnSaveClick() {
  if (!FGroups) return;
  WriteBack();
  FGroups->SaveLayoutAs();
}

void TQGrpEdtForm::BtnReadClick() {
  // When ChooseLayout returns false the lists and grids are left as they are.
  if (!FGroups || !FGroups->ChooseLayout()) return;
  ReorderUsedFirst();
  FillLists();
}

void TQGrpEdtForm::BtnOkClick() {
  WriteBack();
  SetModalResult(mrOk);
}

void TQGrpEdtForm::BtnAutoClick() {
  if (!FGroups) return;
  FGroups->SetAutoSave(BtnAuto->isChecked());
  // The choice is kept per report id; without a settings file it holds only in the engine.
  if (TAmbIniFile* ini = FGroups->IniFile())
    ini->WriteBool(kAutoReadSection, FGroups->ReportId(), FGroups->AutoSave());
}

void TQGrpEdtForm::SetupAutoRead(bool Refresh) {
  // HasLayoutStore must come first: it proves FGroups is set before CanAutoRead is read, and that
  // a settings file exists for the lines below.
  const bool on = HasLayoutStore() && FGroups->CanAutoRead;
  BtnAuto->setVisible(on);
  if (!on) return;
  if (!FGroups->IniFile()) FGroups->SetIniFile(ShellUserSettingsFile());
  // A report with no stored choice starts with auto-read off.
  FGroups->SetAutoSave(FGroups->IniFile()->ReadBool(kAutoReadSection, FGroups->ReportId(), false));
  BtnAuto->setChecked(FGroups->AutoSave());
  if (!FGroups->AutoSave()) return;
  // The layout is read whatever Refresh says; Refresh only decides whether the lists are reordered
  // and shown again after a successful read.
  if (FGroups->ReadLayout(FGroups->LayoutName) && Refresh) {
    ReorderUsedFirst();
    FillLists();
  }
}

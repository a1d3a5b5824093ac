/*
 * Shows a list of strings as rows of an in-memory table and hands the chosen one back as an index.
 * Rows carry keys counted from 1 while callers count from 0, so SetLines adds one and
 * SelectFromStringList takes it off. The last function plugs this chooser and the workstation
 * settings into hooks held by other classes.
 */
#include "gridStrings.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "ArmHooks.h"
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "IniData.h"
#include "MTable.h"

TgridStrings::TgridStrings(QWidget* Parent) : TGridTools(Parent), FTable(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("gridStrings"));
  MTable = FTable.get();
  MTable->SetName(QStringLiteral("MTable"));
  MTable->CreateField(QStringLiteral("NN"), ftInteger)->SetVisible(false);
  MTable->CreateField(QStringLiteral("Alias"), ftString, 255)->SetDisplayLabel(QStringLiteral(" "));
  SetDataSet(MTable);
  SetStoreColumns(true);
  KeepQueryOpen = true;
  KeyFields = QStringLiteral("NN");
  resize(420, 360);
}

TgridStrings::~TgridStrings() {
  // FTable dies before the base class destructor runs, so the grid and the base let go of the
  // table here.
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TgridStrings::SetLines(const QStringList& Lines, int Index) {
  // Closing drops the rows of an earlier call; reopening starts empty.
  MTable->Close();
  MTable->Open();
  MTable->DisableControls();
  for (int i = 0; i < Lines.size(); ++i) MTable->AppendRecord({Variant(i + 1), Variant(Lines[i])});
  MTable->First();
  // Index 2 looks for NN 3; -1 leaves the first row current.
  if (Index != -1) MTable->Locate(QStringLiteral("NN"), Variant(Index + 1), TLocateOptions(0));
  MTable->EnableControls();
  RefreshActionControls();
  UpdateCommands();
}

TgridStrings* CreateStringListWindow(const QString& Caption, const QStringList& Lines, bool Select, int Index) {
  auto* window = new TgridStrings(TAmbApplication::MainForm());
  window->setWindowTitle(Caption);
  window->SetActions(Select ? MakeActionSet({actSelect}) : TActionSet());
  window->SetLines(Lines, Index);
  return window;
}

bool SelectFromStringList(const QString& Caption, const QStringList& Lines, bool Select, int& Index) {
  std::unique_ptr<TgridStrings> window(CreateStringListWindow(Caption, Lines, Select, Index));
  Variant key;
  if (!window->ExecuteSelect(key)) return false;
  // Reached only after a choice: key 3 gives Index 2.
  Index = key.ToInt() - 1;
  return true;
}

void InstallWorkGroupHooks() {
  TIniData::SelectFromStringList = [](const QString& Caption, const QStringList& Lines, int& Index) {
    return SelectFromStringList(Caption, Lines, true, Index);
  };
  TIniData::ArmLabel = [] { return CurrentArm() ? CurrentArm()->GetArmLabel() : QString(); };
  ArmHooks::ResolveWorkstation = [](TAmbDatabase& Database, const QString& Name, QString& WorkGroup) {
    TIniData& data = Database.GetIniData();
    if (!data.Resolve(Name)) return false;
    WorkGroup = data.WorkGroup;
    return true;
  };
}

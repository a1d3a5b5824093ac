#pragma once
#include "CustomArm.h"

#include <functional>

class QMenu;
class TRepCfg;

// What the contract workstation asks of higher layers.
namespace GrdArmHooks {
// The settings window of the workstation ("Конфигурация АРМа"); true when it was confirmed.
inline std::function<bool()> EditSettings;
}  // namespace GrdArmHooks

// The contract workstation that setl and eng share: the payments section "Bil", the contract
// rights, the parameter lists, the main parameters, the distinction styles, the report call
// points and reference filters of the contract side, and the bill and act configurations whose
// note and client flag live in AgrMainPars when it has their columns.
class TGrdArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TGrdArm(QObject* Owner = nullptr);
  ~TGrdArm() override;

  bool LoadRights() override;
  void CreateSections() override;
  bool InitReferences() override;
  bool InitProgramObjects() override;
  bool EditProgramSettings() override;
  bool Start() override;
  void Stop() override;

  // Optional columns, each probed once per run.
  bool HasTrustMobilePhone();
  bool HasTrustRegAddress();
  bool HasTrustRelate();
  bool HasCostOrder();
  bool HasAgrExpRec();

  // The note of "Schet" and the client flag of "SFAct" read from and written to AgrMainPars.
  void ReadReportParam(TRepCfg* Cfg, const QString& ParamName, bool& Handled);
  void WriteReportParam(TRepCfg* Cfg, const QString& ParamName, bool& Handled);
  // Whether the last read found the column (SchetNote, ActPSClientIsCustomer).
  bool SchetNote() const { return FSchetNote; }
  bool ActPSClientIsCustomer() const { return FActPSClientIsCustomer; }

private:
  void ProbeTrustColumns();
  bool FTrustColumnsKnown = false;
  bool FHasMobilePhone = false;
  bool FHasRegAddress = false;
  bool FHasRelate = false;
  bool FCostOrderKnown = false;
  bool FHasCostOrder = false;
  bool FExpRecKnown = false;
  bool FHasAgrExpRec = false;
  bool FSchetNote = false;
  bool FActPSClientIsCustomer = false;
};

// Not cached: the tariff table exists.
bool HasAgrTarif();
// Set by the main window when the table AgrTarif exists; the object windows read it.
extern bool TariffTableExists;
// The current workstation as TGrdArm; null when it is none.
TGrdArm* CurrentGrdArm();

// The report call points of the contract side and the filter definitions of the group
// "Общие справочники"; each registered once.
void RegisterContractReportPoints();
void RegisterContractRefFilters();
// The items of the print settings menu of the contract workstations, filling Menu anew.
void FillContractPrintConfigMenu(QMenu* Menu);
// The right groups "Договорная" and "Техническая" of the contract workstations.
void RegisterContractRightGroups();

// The pictures of setl's main window and its buttons.
class TAmbImageList;
class TMainDataModule {
public:
  TMainDataModule();
  ~TMainDataModule();
  TMainDataModule(const TMainDataModule&) = delete;
  TMainDataModule& operator=(const TMainDataModule&) = delete;
  TAmbImageList* ImageList1;
};
TMainDataModule& MainDataModule();

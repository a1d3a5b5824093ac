#pragma once
// The main window of eng (TFormMain) and the table of the windows its items open.
#include "ContractMainForm.h"

#include <functional>

class QToolBar;
class TGrdArm;

// eng's own switches, set before the application starts.
void SetEngOptions();
// The print configurations the contract workstation's start needs ("Schet", "SFAct").
void RegisterEngReportConfigs();

// Windows of later layers register here by the object name of their menu item; an item whose
// key has no opener stays hidden.
using TEngOpener = std::function<void(QWidget* Main)>;
void RegisterEngOpener(const QString& Key, const TEngOpener& Opener);
void UnregisterEngOpener(const QString& Key);
const TEngOpener* FindEngOpener(const QString& Key);

// The product's display title: the window title and the group key of the Excel report
// definitions.
inline const QString kEngTitle = QStringLiteral("Технические объекты охраны");

class TFormMain : public TContractMainForm {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  TGrdArm* Arm;

  // "Объекты"
  QMenu* nObjects;
  QAction* nObjList;
  QAction* nFlatList;
  // "Обслуживание"
  QMenu* nService;
  QAction* nFitters;
  QAction* nEngineers;
  QAction* nRegl;
  QAction* nZamer;
  QAction* nSchedTmp;
  // "Оборудование"
  QMenu* nEquip;
  QAction* nAprs;
  QAction* nClues;
  QAction* nFrontiers;
  QAction* nCross;
  QAction* nSrbSep;
  QAction* nSrb;
  // "Обследование"
  QMenu* nInspect;
  QAction* nInsActs;
  QAction* nSugs;
  QAction* nSugCtrl;
  QAction* nInsStat;
  QAction* nInsScreen;
  // "Отчеты"
  QMenu* nReports;
  QAction* nRepOps;
  QAction* nRepUU;
  QAction* nRepStates;
  QAction* nCrossJrnSep;
  QAction* nCrossJrn;
  QAction* nFreeClues;
  QAction* nFalseAnalysisSep;
  QAction* nFalseAnalysis;
  QAction* nRepSrbAll;
  QAction* nRepSrbOnPeriod;
  QAction* nFalseByMonths;
  QAction* nFalseOfYear;
  QAction* nFlatJrnSep;
  QAction* nFlatJrn;
  // "Утилиты"
  QMenu* nUtils;
  QAction* nCheckAgo;
  QAction* nCheckMns;
  QAction* nShowQRSep;
  QAction* nShowQR;
  // "Конфигурация"
  QAction* nCfgArm;
  QAction* nExcelRepSet;
  QAction* nExportSep = nullptr;
  QAction* nExport = nullptr;
  QAction* nExportCfg = nullptr;

  QToolBar* BtnBar;
  QToolBar* MDIBar;
  QToolBar* ButtonBar;
  QAction* EBudget;
  QAction* EShuser;

  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void BuildRefMenu() override;

  // Items and separators by the rights of the technical part and the registered windows.
  void ApplyRights();

private:
  QAction* AddItem(QMenu* Menu, const char* Name, const char* Caption);
  QMenu* AddSubmenu(const char* Name, const char* Caption);
  void RunOpener(QAction* Item);
};

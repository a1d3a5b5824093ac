#pragma once
#include "CustomMainForm.h"

#include <QtCore/QSet>

class TChiefaccArm;

// chiefacc's main window "Итогар": the documents, limits, service and archive menus beside the
// references and the configuration, their visibility by the chief accountant's rights and the
// own centre, and the start and stop of the workstation. Items whose windows are not in the
// program stay hidden whatever the rules say.
class TmenuMainBuh : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TmenuMainBuh(QWidget* Parent = nullptr);
  ~TmenuMainBuh() override;

  TChiefaccArm* Arm;

  QAction* nDocs;           // "Документы" on the menu bar
  QMenu* nDocsMenu;         // its submenu while the unclaimed debts exist
  QAction* nDocsDocs;       // the submenu's "Документы"
  QAction* nZabal;          // "Невостребованная задолженность"
  QMenu* nLim;
  QAction* nLimRbs;
  QAction* nLimPbs;
  QAction* nLimRas;
  QMenu* nExcel;
  QMenu* nService;
  QAction* nLostOst;
  QAction* nLostAcc;
  QMenu* nArh;
  QAction* nClosePeriod;
  QAction* nDelOst;
  QAction* nHistory;        // "История закрытия", made at show
  QAction* nMoveChart;
  QAction* nAccChg;
  QAction* nPlans;
  QAction* nAccGroups;      // "Группы счетов"
  QAction* nAccGrpSetup;    // "Настройка групп счетов"
  QAction* nShpz;           // "Справочник ШПЗ"
  QAction* nCouRights;      // "Доступы к изменению ЦОУ"
  QAction* nCurFirm;        // "Текущие реквизиты"
  QAction* nFonts;          // "Настройка шрифтов..."
  QAction* nExcelReports;   // "Excel отчеты"

  // The visibility rules of the show; a later show applies them again.
  void ApplyVisibilityRules();
  // "Документы": the universal documents list.
  QWidget* OpenDocuments();

  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;

protected:
  // An item whose window the program carries; the others stay hidden.
  virtual bool IsBuilt(QAction* Item) const;
  void FormShow() override;
  void CloseQuery(bool& CanClose) override;
  bool event(QEvent* Event) override;

private:
  void nArhSelect();
  void nSprSelect();
  bool FActivated = false;
  QSet<QAction*> FUnbuilt;
};

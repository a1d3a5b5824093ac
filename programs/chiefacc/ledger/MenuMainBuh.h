#pragma once
#include "MenuBuh.h"

#include <QtCore/QSet>

class TAmbFormIni;
class TChiefaccArm;

// chiefacc's main window "Итогар": the accounting menu with the documents, limits, service and
// archive menus, the legal entity, style, printing and help items; their visibility by the chief
// accountant's rights and the own centre; the start and stop of the workstation. Items whose
// windows are not in the program stay hidden whatever the rules say.
class TmenuMainBuh : public TmenuBuh {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TmenuMainBuh(QWidget* Parent = nullptr);
  ~TmenuMainBuh() override;

  TChiefaccArm* Arm;
  TAmbFormIni* AmbFormIni1;

  QAction* nDocs = nullptr;          // "Документы" on the menu bar
  QMenu* nDocsMenu = nullptr;        // its submenu while the unclaimed debts exist
  QAction* nDocsDocs = nullptr;      // the submenu's "Документы"
  QAction* nZabal = nullptr;         // "Невостребованная задолженность"
  QMenu* nLim = nullptr;
  QAction* nLimRbs = nullptr;
  QAction* nLimPbs = nullptr;
  QAction* nLimRas = nullptr;
  QAction* nLimExec = nullptr;       // the limit execution report of a budget recipient
  QAction* nAnIspBudSvod = nullptr;  // the summary of the departments' analyses
  QAction* nSetCbcAcc = nullptr;     // the CBC links of the budget execution analysis
  QAction* nSetAccFoRep = nullptr;   // the accounts the budget reports read
  QAction* nBalances = nullptr;      // "Остатки по счетам"
  QMenu* nExcel = nullptr;
  QMenu* nService = nullptr;
  QAction* nLostOst = nullptr;
  QAction* nLostAcc = nullptr;
  QMenu* nArh = nullptr;
  QAction* nClosePeriod = nullptr;
  QAction* nDelOst = nullptr;
  QAction* nHistory = nullptr;       // "История закрытия", made at show
  QAction* nMoveChart = nullptr;
  QAction* nAccChg = nullptr;
  QAction* nPlans = nullptr;
  QAction* nAccGroups = nullptr;     // "Группы счетов"
  QAction* nAccGrpSetup = nullptr;   // "Настройка групп счетов"
  QAction* nDocTypes = nullptr;      // "Типы документов"
  QAction* nShpz = nullptr;          // "Справочник ШПЗ"
  QAction* nCouRights = nullptr;     // "Доступы к изменению ЦОУ"
  QAction* nCurFirm = nullptr;       // "Текущие реквизиты"
  QAction* nStyle = nullptr;         // "Общий стиль..."
  QAction* nFonts = nullptr;         // "Настройка шрифтов..."
  QAction* nGridPrint = nullptr;     // "Настройка печати таблиц"
  QAction* nExcelReports = nullptr;  // "Excel отчеты"
  QMenu* nHelp = nullptr;
  QAction* nAbout = nullptr;
  QAction* nFtp = nullptr;           // "Обновить с FTP"
  QAction* nMesSep = nullptr;        // before the message items, made at show
  QAction* nMessages = nullptr;      // "Сообщения", made at show
  QAction* nSysMessages = nullptr;   // "Системные сообщения", made at show

  // "Документы": the universal documents list.
  TAmbForm* OpenDocuments();
  // The budget data list of Kind (0, 1, 3), one window per kind.
  TAmbForm* OpenBudgetData(int Kind);
  // "Обновить с FTP".
  void FtpUpdateClick();
  // "Закрытие периода" and "Удаление остатков"; the status line follows a done change.
  void ClosePeriodClick();
  void DeleteBalancesClick();

protected:
  void BuildMenu() override;
  void ApplyVisibility() override;
  void showEvent(QShowEvent* Event) override;
  void CloseQuery(bool& CanClose) override;
  void changeEvent(QEvent* Event) override;

private:
  void nArhSelect();
  void nSprSelect();
  void nHelpSelect();
  // The message items of "Конфигурация" by what the messaging section found.
  void ApplyMessageItems();
  bool FStartRan = false;
  bool FActivated = false;
};

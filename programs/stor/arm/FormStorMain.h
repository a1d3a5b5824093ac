#pragma once
#include "CustomMainForm.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <functional>

class QLabel;
class QToolBar;
class TRecSource;
class TStorArm;
class TFormMain;

// What stor's main window asks of the layers that bring its windows; each is filled at start,
// and the items of an empty one stay hidden.
namespace StorMainHooks {
// The card file window of a card file ("Картотека").
inline std::function<void(int CardDef)> OpenCardFile;
// The journal of a document type ("Документы").
inline std::function<void(int DocDef)> OpenDocJournal;
}  // namespace StorMainHooks

// Opens the window of a menu item of later layers, by the item's object name.
using TStorMenuOpener = std::function<void(TFormMain* Main)>;
void RegisterStorMenuOpener(const QString& ItemName, const TStorMenuOpener& Opener);
const TStorMenuOpener* FindStorMenuOpener(const QString& ItemName);
// A report item of later layers: the item gets the report's kinds (print, preview, settings,
// template editing, …) as its submenu, each running Click with its kind.
using TStorMenuReport = std::function<void(int Kind)>;
void RegisterStorMenuReport(const QString& ItemName, const QString& ReportName, const QList<int>& Kinds, const TStorMenuReport& Click);

// The main window of stor: the card files and document types of the workplace, the payment
// documents, statements and reports, the accounting menu, the configuration, and a status line
// of budget, workplace, user, chart and own centre.
class TFormMain : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  TStorArm* Arm;

  QAction* nCard = nullptr;  // "Картотека": an item or a submenu, none without used card files
  QAction* nDocs = nullptr;  // "Документы"
  QMenu* nPayDocs;           // "Пл.документы"
  QAction* nBills;
  QAction* nPays;
  QMenu* nSpr;               // "Справки"
  QAction* nMoveNom;
  QAction* nCardRest;
  QAction* nMainBookDif;
  QAction* nPrvByDoc;
  QAction* nWriJournal;
  QAction* nWriVed;
  QMenu* nVed;               // "Ведомости"
  QAction* nAllOb;
  QAction* nCardOb;
  QAction* nOAVed;
  QAction* nVedAp;
  QAction* nInvenVed;
  QAction* nVedExcel;
  QAction* nDragOpis;
  QAction* nDragMove;
  QMenu* nSmeta;             // "Сметы", only while the user works with estimates
  QAction* nProv;            // "Проводки"
  QAction* nBudget;
  QAction* nCardDef;         // "Описание картотеки"
  QAction* nDocDef;          // "Описание документов"
  QAction* nArmCfg;          // "Конфигурация АРМа"
  QAction* nCurFirm;
  QAction* nBilCfg;
  QMenu* nPrintCfg;          // "Настройка печати"
  QAction* nExcelReports;
  QMenu* nImport;            // the import and merge items of users who may change opening balances
  QList<QAction*> InactiveItems;

  QToolBar* StatusBar;
  QAction* EBudget;
  QAction* EPlace;
  QAction* EShuser;
  QLabel* PPlan;
  TRecSource* BudDS;
  TRecSource* BuhDS;

  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;

  void BuildCardMenu();
  void BuildDocMenu();
  void UpdateStatus();
  // "Конфигурация АРМа": the dialog; a new workplace (ignoring case) reloads both lists.
  void ConfigureArm();
  // The windows of the definitions; their lists are read again and the menus rebuilt.
  void EditCardDefs();
  void EditDocDefs();
  // Items of later layers without an opener are hidden, and so is a menu left empty.
  void ApplyVisibility();

private:
  QAction* AddItem(QMenu* Menu, const char* Name, const char* Caption, bool Later = true);
  QSet<QAction*> FLater;
};

#pragma once
#include "ContractMainForm.h"

#include <QtCore/QSet>

class QLabel;
class QToolBar;
class TRecSource;
class TSetlArm;

// setl's own switches, set before the application starts: the program key, the version check,
// marking in grids, billing places, the grid locator filtering in developer mode, the login
// without a stored password. The self-update FTP host, user, password and folder are deployment
// settings: none is built in.
void SetSetlOptions();
// Registers the bill configuration "Schet" of setl (replacing a library's own).
void RegisterSetlReportConfigs();

// Opener keys of the bill and payment lists of one billing place (Kind: the place's position in
// the place list).
inline const QString kOpenBillList = QStringLiteral("TGridBil");
inline const QString kOpenPayList = QStringLiteral("TGridAgrPay");

// The main window of setl: contracts and flats, bills and payments by billing place, bank
// registries, reports and settings; the items follow the contract rights, the places and the
// budget mode, and the bottom bar shows the budget and the user.
class TFormMain : public TContractMainForm {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  TSetlArm* Arm;
  bool MdiMode = false;

  // "Объекты"
  QMenu* nFirms;
  QAction* nAgrFirms;
  QAction* nAppFirm;
  QAction* NObjList;
  QAction* NFirmAllLst;
  QAction* nDeskWrk;
  QAction* nHstFirm;
  QAction* nObjSch;
  QAction* ngClmFirm;
  QAction* ngSuitFirm;
  // "Квартиры"
  QMenu* nFlats;
  QAction* NAgrFlat;
  QAction* nAppFlat;
  QAction* NObjFlat;
  QAction* NFlatAllLst;
  QAction* nHstFlat;
  QAction* ngClmFlat;
  QAction* ngSuitFlat;
  // "Требования", "Платежи"
  QMenu* nBillList;
  QAction* nCalcFine;
  QMenu* nPays;
  QAction* NPayLsp;
  QAction* NPayHdrImport;
  QAction* nClrPay;
  // "Банк"
  QMenu* nBank;
  QAction* nGSetlOut;
  QAction* nGSetlIn;
  QAction* NGSetlDel;
  QAction* NGSetlTemp;
  QAction* NRSetl;
  QAction* nIniSetl;
  // "Справки"
  QMenu* nRefs;
  QAction* nRefPay;
  QAction* nCorCard;
  QAction* nAnalTreb;
  QAction* NGFineHst;
  QAction* nVedHour;
  QAction* nVedHand;
  QAction* nVHAgr;
  QAction* nDiffWO;
  QAction* nVedObj;
  QAction* nFlatLst;
  // "Ведомости"
  QMenu* nVeds;
  QAction* NGBPObor;
  QAction* NGBilNoPay;
  QAction* NGPBSO;
  QAction* NBPMYCor;
  QAction* nDebLst;
  QAction* nCreLst;
  QAction* nBilPay;
  QAction* nDebAnalys;
  QAction* NGridPayOfBil;
  QAction* nInspCalc;
  QAction* nFlatPrvlg;
  QMenu* nExcelReport;
  // "Конфигурация"
  QAction* NBudCode;
  QAction* nCfgPlace;
  QAction* NPlaces;
  QAction* nMaketWrd;
  QAction* nStrPar;
  QAction* nPayPars;
  QAction* nPerPar;
  QMenu* nTemp;
  QAction* nMaketSpr;
  QAction* nTempClaim;
  QAction* nTempSuit;
  QAction* nExcelRepSet;
  QAction* nShowQR;
  QAction* nSendPacket;
  QAction* nRstrOut;
  QAction* NRstrIn;
  QAction* nIniAllSetl;
  QAction* NReeOstExp;

  // "Главное меню"
  QToolBar* BtnBar;
  QLabel* Label1;
  QLabel* LFlat;
  QLabel* Label3;
  QAction* BtnAgrFirms;
  QAction* BtnObjList;
  QAction* BtnFirmAllLst;
  QAction* BtnBil;
  QAction* BtnPay;
  QAction* NFirmSep;
  QAction* BtnAgrFlat;
  QAction* BtnBilFlat;
  QAction* BtnPayFlat;
  QAction* NFlatSep;
  QAction* BtnGPBSO;
  QToolBar* MDIBar;

  QToolBar* ButtonBar;
  QAction* EBudget;
  QAction* EShuser;
  TRecSource* BudDS;

  bool StartWorkstation() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void BuildRefMenu() override;
  // The place items of "Требования" and "Платежи" and the place buttons, rebuilt.
  void BuildPlaceMenus();
  void UpdateStatusCaptions();
  void BudDSRecordChanged();
  void nBillListSelect();
  // Budget mode: AgrMainPars has BudCode.
  static bool BudgetMode();

  // The bill or payment list of the active place with the item's caption; the place list raises
  // when there is none.
  void OpenPlaceBills(const QString& Caption);
  void OpenPlacePayments(const QString& Caption);

private:
  QAction* AddItem(QMenu* Menu, const char* Name, const char* Caption, bool Later = true);
  QMenu* AddSubmenu(const char* Name, const char* Caption);
  void Mirror(QAction* Item, QAction* Button, int Image, const QString& Hint = QString());
  void PlaceButtons(int Kind, QAction* Bil, QAction* Pay);
  void RunOpener(const QString& Key, int Kind);
  void ApplyVisibility();
  QSet<QAction*> FLater;
};

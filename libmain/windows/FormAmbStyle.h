#pragma once
#include "AmbFont.h"
#include "AmbPageControl.h"
#include "ChildFormAvto.h"
#include "GridCustomDataSet.h"
#include "GridToolBarStyle.h"
#include "SetOrder.h"
#include "CustomDBFlt.h"

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolBar;

class TGridColsSet;
class TGridOrderBy;

// Everything the user may set about the look and behaviour of the program in one window: the
// list windows' toolbar, the columns, sort order and filter of one list window, the
// program-wide options and update settings, the window and grid fonts. From the main window
// ("Общий стиль") it edits the program-wide toolbar style with the program page; a list window
// opens it as its table settings. Nothing is stored unless "Применить" confirms it.
class TFormAmbStyle : public TChildFormAvto, public IGridSettingsForm {
  Q_OBJECT
public:
  explicit TFormAmbStyle(QWidget* Parent = nullptr);
  ~TFormAmbStyle() override;

  // ---- components ----
  QMenuBar* MainMenu;
  QAction* nFontForm;
  QAction* NFontGrid;
  QAction* nScale;
  QWidget* PgGrid;
  QWidget* PgCols;
  QWidget* PgSort;
  QWidget* PgFlt;
  QWidget* PgGlbVar;
  QComboBox* EVisible;
  QComboBox* EBarAlign;
  QComboBox* EBarDisplayMode;
  QCheckBox* cbFlat;
  QWidget* pDef;
  QCheckBox* BtnDef;
  QMainWindow* PanelPreview;  // the preview grid with the toolbar's four docks
  QTableWidget* Grid;
  QToolBar* ButtonBar;
  QMenu* BtnMenu;
  QCheckBox* EFltCall;
  // Program page.
  QGroupBox* GbFlt;
  QGroupBox* GbForm;
  QGroupBox* GbProgram;
  QGroupBox* GbWord;
  QGroupBox* GbUpdate;
  QGroupBox* GbExcel;
  QCheckBox* EFltSynchroDates;
  QCheckBox* EFltBooleanAsCombo;
  QCheckBox* EVarFltSelectByNameFromRef;
  QCheckBox* eVarFltDefaultAutoSave;
  QCheckBox* EGlbControlEnterAsTab;
  QCheckBox* EGlbControlSelectOnClick;
  QCheckBox* EGlbControlRecNotFound;
  QCheckBox* EGlbMainAskOnExit;
  QCheckBox* EGlbCalendarBtnOKDown;
  QCheckBox* EGlbPasswordWithAlias;
  QCheckBox* EGlbPasswordSelectUsers;
  QCheckBox* EGlbWordHideWork;
  QCheckBox* EGlbWordHideProgress;
  QCheckBox* EGlbGridCanExport;
  QLineEdit* eUpdateFile;
  QToolButton* BtnUpdFile;
  QLineEdit* EFtpHost;
  QLineEdit* EFtpUsername;
  QLineEdit* EFtpPassword;
  QLineEdit* EFtpDir;
  QPushButton* BtnFtpTest;

  TGridColsSet* ColsSet() const { return FColsSet; }
  TGridOrderBy* OrderBy() const { return FOrderBy; }
  IFilterPage* FilterPage() const { return FFilterPage.get(); }
  TGridToolBarStyle* ToolBarStyle() const { return FStyle; }
  bool ProgramPageVisible() const { return FPageVisible[4]; }
  void SetProgramPageVisible(bool Visible);

  // ---- IGridSettingsForm ----
  void SetToolBarStyle(TGridToolBarStyle* Style) override;
  void SetListWindow(TGridCustomDataSet* Window) override;
  void SetSortOrder(TSetOrder* Order) override;
  void SetFilter(TCustomDBFlt* Filter) override;
  void SetPageVisible(int Page, bool Visible) override;
  bool GetPageVisible(int Page) override;
  void SetActivePage(int Page) override;
  void SetToolbarPageCaption(const QString& Caption) override;
  bool GetCallFilter() override;
  void SetCallFilter(bool Value) override;
  void SetKeepAskFilter(bool Value) override { FKeepAskFilter = Value; }

  // ---- handlers ----
  void nFontFormClick();
  void NFontGridClick();
  void nScaleClick();
  void EBarAlignChange();
  void EBarDisplayModeChange();
  void EVisibleChange();
  void cbDefClick();
  void BtnUpdFileClick();
  // False (with the message, the focus back in the edit) for a path that does not exist.
  bool eUpdateFileExit();
  void BtnFtpTestClick();

  // The file choice of BtnUpdFile: Folder to start in; the chosen file or empty (tests replace it).
  static std::function<QString(QWidget* Parent, const QString& Folder)> ChooseUpdateFile;

  void FormShow() override;

protected:
  // After "Вызывать фильтр перед показом таблицы" was set; nothing in the base.
  virtual void CallFilterChanged() {}
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool CancelRecord(int CancelMode, TFldsRec* Rec) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* Page(int Index) const;
  void BuildToolbarPage();
  void BuildProgramPage();
  void ReadToolbarPage(const TGridToolBarStyle& Style);
  void ReadProgramPage();
  void ApplyDefState();
  void DockPreview(int AlignIndex);
  void StylePreviewItems();
  void PreviewToolbarMoved();
  void SaveToolbarPage();
  void SaveProgramPage();
  static void CompactBox(QGroupBox* Box);

  QPointer<TGridToolBarStyle> FStyle;
  QPointer<TSetOrder> FOrder;
  QPointer<TCustomDBFlt> FFilter;
  std::unique_ptr<IFilterPage> FFilterPage;
  TGridColsSet* FColsSet = nullptr;
  TGridOrderBy* FOrderBy = nullptr;
  // Pages: 0 toolbar, 1 columns, 2 sort, 3 filter, 4 program.
  bool FPageVisible[5] = {true, true, true, true, false};
  bool FKeepAskFilter = true;
  bool FListWindowSet = false;
  bool FReading = false;
  TFont FFormFont;
  TFont FGridFont;
};

// "Общий стиль": the window on Style; the program page shows when Style is the program-wide
// default (with "Vosk" among the program options only under the switch "Style"). True when
// confirmed.
bool ShowStyleWindow(TGridToolBarStyle* Style);
bool StyleWindowShowsProgramPage(const TGridToolBarStyle* Style);

// Fills the main window's "Общий стиль" and the list windows' table settings hooks.
void InstallStyleWindowHooks();

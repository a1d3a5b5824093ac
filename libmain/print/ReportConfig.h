#pragma once
#include "AmbFont.h"
#include "ChildFormAvto.h"
#include "PrForm.h"
#include "WindowActions.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TTableRec;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class TFormRepCfg;
class TRepCfg;
class TRepCfgList;
class TRepMenuItem;

using TFormRepCfgClass = std::function<std::unique_ptr<TFormRepCfg>()>;
using TRepCfgClass = std::function<std::unique_ptr<TRepCfg>()>;
// Sender, key name, Handled.
using TRepCfgValueEvent = std::function<void(TRepCfg* Sender, const QString& Name, bool& Handled)>;

// The print settings of one document, kept in the settings section named after it.
class TRepCfg {
public:
  TRepCfg() = default;
  virtual ~TRepCfg() = default;
  TRepCfg(const TRepCfg&) = delete;
  TRepCfg& operator=(const TRepCfg&) = delete;

  TRepCfgList* Owner = nullptr;
  const QString& Name() const { return FName; }
  QString Caption;
  TFormRepCfgClass EditFormClass;
  TPrTitleFormClass FormClass;
  int LMargin = 0;
  int TMargin = 0;
  int DocCount = 1;
  int BlankCount = 1;
  bool CountFromUser = false;
  bool CopiesByPrinter = false;
  // 0 the form's own, 1 portrait, 2 landscape.
  quint8 Orientation = 0;
  bool OrientationEnabled = true;
  bool DateFmtEnabled = false;
  // 1: the month of the document date in words.
  quint8 DateFmt = 0;
  bool FontsEnabled = false;
  int CurrentDocCount = 0;
  int CurrentBlankCount = 0;
  TRepCfgValueEvent OnReadValue;
  TRepCfgValueEvent OnWriteValue;
  int PaperSize = -1;
  QString PrinterName;
  bool PrinterEnabled = false;

  virtual void SetName(const QString& NewName);
  virtual bool Load();
  virtual void Save();
  virtual bool Edit();
  virtual void SetupEditForm(TFormRepCfg* Form);
  // A document for Key > 0, a blank for Key <= 0 (Key 0 takes the blank counts).
  virtual bool PrintReport(const TPrTitleFormClass& FormClass, int Key, bool PreviewMode, bool ResetCount,
                           TPrTitleForm* Form = nullptr);

  // Edit, and on OK Save.
  bool Setup();

private:
  friend class TRepCfgList;
  bool Handled(const TRepCfgValueEvent& Event, const QString& Key);
  QString FName;
};

class TPrinterPreview;

// One print through a configuration: its printer and paper chosen for the print; the printer,
// paper, preview switch and copies go back to how they were when the scope ends, whatever happens.
class TRepCfgPrinterScope {
public:
  explicit TRepCfgPrinterScope(const TRepCfg& Cfg);
  ~TRepCfgPrinterScope();
  TRepCfgPrinterScope(const TRepCfgPrinterScope&) = delete;
  TRepCfgPrinterScope& operator=(const TRepCfgPrinterScope&) = delete;

private:
  TPrinterPreview* FPrinter;
  int FIndex, FPaper, FCopies;
  bool FMode, FPaperSet;
};


// The program's report configurations; names compare without regard to case.
class TRepCfgList {
public:
  TRepCfgList() = default;
  TRepCfgList(const TRepCfgList&) = delete;
  TRepCfgList& operator=(const TRepCfgList&) = delete;

  // Raises "Отчет <Name> уже есть" for a name in use.
  TRepCfg* AddCfg(const TRepCfgClass& CfgClass, const QString& Name);
  TRepCfg* FindCfg(const QString& Name) const;
  // Drops the configuration of that name, if any (a program replacing a library's own).
  void RemoveCfg(const QString& Name);
  // Raises "Отчет <Name> не найден".
  TRepCfg* CfgByName(const QString& Name) const;
  int Count() const { return int(FItems.size()); }
  TRepCfg* Items(int Index) const { return FItems.at(Index).get(); }
  int GetDateFmt(const QString& Name) const;
  // Loads each in order; one that will not load is set up by the user; false stops there.
  bool LoadAll();
  void Clear() { FItems.clear(); }

  using TKinds = QList<int>;
  // An item for ReportName; with more than one of Kinds a split button whose sub-items are the
  // kinds, else a plain item of its one kind.
  TRepMenuItem* CreateMenuItem(QObject* Owner, const QString& ReportName, const TNotifyEvent& OnClick,
                               const TKinds& Kinds);
  // An item per comma-separated name that is registered, or per configuration when Names is empty.
  void AddMenuItems(QMenu* Submenu, const QString& Names, const TNotifyEvent& OnClick, const TKinds& Kinds);
  // Runs Setup of the report of a settings item.
  void SetupItemClick(QObject* Sender);

private:
  std::vector<std::unique_ptr<TRepCfg>> FItems;
};

// A menu or toolbar item of one report. Kind: 1 print, 2 preview, 3 print selected, 4 print from
// the current position, 5 print all, 6 settings, 7 template editing, 8 Excel template editing.
class TRepMenuItem : public QAction {
public:
  explicit TRepMenuItem(QObject* Owner = nullptr) : QAction(Owner) {}
  QString ReportName;
  int Kind = 0;
};

// The program's one list.
TRepCfgList& RepCfgList();

// What a report's configuration is made with when its name is registered the first time; what
// is left empty stays as the configuration's class has it.
struct TRepCfgDesign {
  QString Caption;
  TPrTitleFormClass FormClass;
  TFormRepCfgClass EditFormClass;
  // The rest of what the report sets, before its saved settings are read.
  std::function<void(TRepCfg&)> Setup;
};

// The configuration of Name in the program's list: made by CfgClass (a TRepCfg when empty) from
// Design when the name is new, its saved settings read when the settings store is open; the one
// already there otherwise.
TRepCfg* RegisterRepCfg(const QString& Name, const TRepCfgClass& CfgClass, const TRepCfgDesign& Design);

// The same, of class TCfg: nullptr when the name is taken by a configuration of another class.
template <class TCfg = TRepCfg>
TCfg* RegisterRepCfg(const QString& Name, const TRepCfgDesign& Design) {
  return dynamic_cast<TCfg*>(RegisterRepCfg(Name, [] { return std::make_unique<TCfg>(); }, Design));
}

// Off: the settings windows of report configurations hide "Кол-во бланков" (a program-wide choice).
extern bool RepCfgBlankCountVisible;

// The print settings window of one report: an edit window over an in-memory record whose
// fields DeclareFields names. Programs add fields of their own in a subclass (declared there,
// copied in ReadFromCfg and WriteToCfg) and place editors for them.
class TFormRepCfg : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormRepCfg(QWidget* Parent = nullptr);
  ~TFormRepCfg() override;

  QPushButton* BtnFont;
  QLabel* PNote;
  TFldEdit* ELMargin;
  TFldEdit* ETMargin;
  TFldEdit* EDocCount;
  TFldEdit* EBlankCount;
  TFldCheckBox* ECountFromUser;
  TFldComboBox* EOrientation;
  QFrame* PDateFmt;
  TFldCheckBox* EDateFmt;
  QFrame* pPrinter;
  TFldComboBox* EPrinterIndex;
  TFldComboBox* EPaperSize;

  TRepCfg* Cfg() const { return FCfg; }
  TTableRec* ConfigRecord() const { return FRec.get(); }
  // Binds the window to the named configuration and makes its record.
  virtual void SetReportName(const QString& Name);
  virtual std::unique_ptr<TTableRec> CreateConfigRecord();
  virtual void DeclareFields(TTableRec* Rec);
  virtual void ReadFromCfg(TTableRec* Rec);
  virtual void WriteToCfg(TTableRec* Rec);

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  void FillPapers();
  void PrinterChanged();
  TRepCfg* FCfg = nullptr;
  std::unique_ptr<TTableRec> FRec;
  int FSavedPrinter = -1;
};

// Makes the start sequence load the configurations.
void InstallReportConfigHooks();

// Asks for a number of copies; false when cancelled.
bool AskCopyCount(const QString& Caption, int& Count);

// The two fonts of a report: of the blank (the title band) and of the data labels (Tag 1).
class TDocFontForm : public QDialog {
public:
  explicit TDocFontForm(const QString& ReportName, QWidget* Parent = nullptr);

  QLineEdit* eBlankFont;
  QPushButton* BtnBlankFont;
  QCheckBox* BlankCheckBox;
  QLineEdit* eDataFont;
  QPushButton* BtnDataFont;
  QCheckBox* DataCheckBox;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  TFont BlankFont;
  TFont DataFont;
  TFont DefaultBlankFont;
  TFont DefaultDataFont;

  void accept() override;
  // Shows the fonts and enables their controls as the boxes say.
  void Refresh();

private:
  QString FReportName;
};

// The fonts dialog of a report.
void ShowDocFonts(const QString& ReportName);

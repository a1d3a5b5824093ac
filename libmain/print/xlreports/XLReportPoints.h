#pragma once
#include "DataCollection.h"
#include "XLRun.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;
class TFormXLReport;
class TXLPointControlItem;

// One report offered at a point.
class TXLReportObjectItem : public TDataItem {
public:
  int ReportID = 0;
  int Copies = 1;
  bool Separated = false;
  int ImageIndex = -1;
};

// The reports of a point with their icons.
class TXLReportObjectData : public TDataCollection {
public:
  TXLReportObjectData();
  TXLReportObjectItem* Report(int Index) const { return static_cast<TXLReportObjectItem*>(Items(Index)); }
  TXLReportObjectItem* FindReport(int ReportID) const;
  TXLReportObjectItem* AddReport(int ReportID, const QString& Name, const QString& Options);
  void CopyFrom(const TXLReportObjectData& Source);
  std::vector<QIcon> Images;
};

// An item of a report menu: kind 1 "Показ", 2 "Печать", 3 "Настройка".
class TXLMenuItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  int Kind = 1;
  int ReportID = 0;
  int Copies = 1;
};
// The same item in a toolbar's menu (it shows the report's icon).
class TXLTBItem : public TXLMenuItem {
  Q_OBJECT
public:
  using TXLMenuItem::TXLMenuItem;
};

using TXLPointNotify = std::function<void(TXLPointControlItem* Sender)>;
using TXLPointParamsEvent = std::function<void(TXLPointControlItem* Sender, TXLPointParamData& Params)>;

// A control bound to a point: a toolbar or menu action, or a button.
class TXLPointControlItem : public TDataItem {
public:
  TXLPointControlItem();
  ~TXLPointControlItem() override;
  QString PointID;
  QString PointCaption;
  TXLReportObjectData Reports;
  TXLPointParamData Params;
  QPointer<QObject> Control;
  QString ControlName, ControlClass, OwnerName, OwnerClass;
  bool Begun = false;
  TFormXLReport* ReportForm = nullptr;
  bool Direct = false;
  bool AsMenu = false;
  bool HideIfEmpty = false;
  bool Proceed = true;
  TXLPointNotify OnChoose;
  TXLPointNotify OnRun;
  TXLPointParamsEvent OnParams;
  QMenu* Popup() const { return FPopup.get(); }

  void RunReport(int ReportID, bool Print, int Copies, bool Dialog);
  void BeginReport();
  // Mode 1 shows, 0 builds without showing; FileName empty or the file to write.
  void ExecuteReport(int Mode, const QString& FileName);
  void EndReport();
  // Begins, executes and ends the report in one; it ends also when executing it fails.
  void MakeReport(int Mode, const QString& FileName);
  void AskParams();
  void ApplyReports(const TXLReportObjectData& Source, bool HideIfEmpty);
  void ChooseAndRun();
  // "Настройка" of one report: the dialog for that report alone.
  void ChooseAndRun(int OnlyReportID);

private:
  void FillMenu(QMenu* Menu, bool Toolbar);
  void ItemClicked(TXLMenuItem* Item);
  std::unique_ptr<QMenu> FPopup;
  QMetaObject::Connection FClick;
};

class TXLPointControlData : public TDataCollection {
public:
  TXLPointControlData();
  TXLPointControlItem* Binding(int Index) const { return static_cast<TXLPointControlItem*>(Items(Index)); }
  TXLPointControlItem* FindControl(QObject* Control) const;
};

class TXLReportPointItem : public TDataItem {
public:
  QString PointID;
  QString Caption;
  QStringList Comment;
  bool Direct = false;
  TXLReportObjectData Reports;
  TXLPointParamData ParamDefs;
  TXLPointControlData Controls;
  void LoadReports(bool SkipAccess);
};

class TXLReportPointData : public TDataCollection {
public:
  TXLReportPointData();
  bool Loaded = false;
  TXLReportPointItem* Point(int Index) const { return static_cast<TXLReportPointItem*>(Items(Index)); }
  TXLReportPointItem* RegisterPoint(const QString& PointID, const QString& Caption, bool Direct,
                                    const QStringList& ParamNames = {}, const QList<int>& ParamKinds = {});
  TXLReportPointItem* FindPoint(const QString& PointID) const;
  TXLPointControlItem* BindControl(const QString& PointID, QObject* Control, TXLPointParamsEvent OnParams = nullptr,
                                   TXLPointNotify OnRun = nullptr, bool AsMenu = false, TXLPointNotify OnChoose = nullptr,
                                   bool HideIfEmpty = false);
  TXLReportPointItem* UnbindControl(const QString& PointID, QObject* Control);
  void ReloadReports(bool SkipAccess);
};

TXLReportPointData* XLReportPoints();
void FreeXLReportPoints();

// "Выбор отчета": the report, the copies and how to run it.
class TFormSelReport : public QDialog {
  Q_OBJECT
public:
  TFormSelReport(const TXLReportObjectData& Reports, const QString& PointID, bool Direct, QWidget* Parent = nullptr);
  QComboBox* eReport;
  QWidget* PrintPanel;
  QSpinBox* eCopyCount;
  QPushButton* BtnOk;
  QPushButton* BtnPrint;
  QPushButton* BtnDialog;
  QPushButton* BtnCancel;
  int ReportID = 0;
  int Copies = 1;
  bool PrintFlag = false;
  bool DialogFlag = false;
  // Takes the choice and stores it under "<point>_Last_Report".
  void Choose(QPushButton* Sender);

private:
  const TXLReportObjectData& FReports;
  QString FPointID;
  bool FCopiesEdited = false;
};
// Runs the selection dialog; tests answer it here.
extern std::function<int(TFormSelReport& Form)> XLSelReportExecHook;

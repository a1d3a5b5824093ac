#pragma once
#include "ChildFormAvto.h"
#include "GroupReport.h"
#include "WindowActions.h"

#include <QtCore/QStringList>
#include <memory>

class TAmbPageControl;
class TAmbQuery;
class TDBFlt;
class TDataSet;
class TFltForm;
class TQGrpEdtForm;
class TShowReportForm;
class TUsrRights;

// The base of the grouped report windows: a filter page and a grouping page; "Выполнить" fills
// the report's base table, lets the group-report engine build the report on the same
// connection and shows the result. Each report supplies its column lines, the SQL that fills
// the base table and its filter fields.
class TFormCustGrpReport : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormCustGrpReport(QWidget* Parent = nullptr);
  ~TFormCustGrpReport() override;

  TAmbPageControl* Pages;
  QWidget* pgFlt;
  QWidget* pgGroup;
  TDBFlt* Flt;
  TQGroups Groups;
  std::unique_ptr<TAmbQuery> Query;
  // Grouping columns that are not text (field names, ","-list) and result fields to align
  // right (names, ","-list).
  QString NotTextFields;
  QString RightAlignFields;
  TActionSet WindowRights;
  TActionSet ResultActions;

  virtual void SetDefaultRights();
  // Called when the user's rights arrive (and at once when they are already loaded).
  virtual void RightsChanged(TUsrRights& Rights);
  virtual void SetupFilter();
  virtual void SetupGroups();
  virtual void GetGroupLines(QStringList& List);
  virtual void GetSumLines(QStringList& List);
  virtual void PrepareBaseQuery(QStringList& SQL);
  virtual void GetReportTitle(QString& Text);
  virtual TShowReportForm* CreateResultWindow();
  virtual void FreeResultWindow(TShowReportForm* Window);
  virtual void BeforeShowResult(TShowReportForm* Window);
  virtual void DropBaseTable();
  virtual void MarkNotText(const QString& FieldName);
  virtual void AlignRight(TDataSet* DataSet, const QString& FieldName);
  virtual void BuildQuery(TAmbQuery& Query);

  // "Выполнить".
  void RunReport();
  TFltForm* FilterForm();
  TQGrpEdtForm* GroupEditor();
  // Made by RunReport before it is shown: tests look at the result here.
  static inline std::function<void(TShowReportForm*)> OnResultShown;

  void FormShow() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void GetCaptionText(QString& Text) override;

protected:
  void FormCloseQuery(bool& CanClose) override;
  void FormClose(TCloseAction& Action) override;

private:
  // The creation steps that descendants take part in; run once, before the first show or run.
  void EnsureCreated();
  // The subscription to the user's rights: while the window has a caption and the workstation
  // has a section; on the database that was current when it was made.
  void RenewRightsNotify();
  void EndRightsNotify();
  bool FCreated = false;
  QString FRightsDatabase;
  QStringList FRightAligned;
};

#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class QLabel;
class TAmbQuery;
class TFltField;

// "Извещения": the notices of the user's centre as sender or recipient, with the sums of the
// sender's and the recipient's entries by where they live (on the notice, on its source document,
// on the recipient's attached documents) and the total of the rows in a line under the grid.
// Each opening fills the work table tmp_notice and drops it once the list is open. With a master
// record it lists the notices made from that document.
class TGridNotice : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNotice(QWidget* Parent = nullptr);
  ~TGridNotice() override;

  QLabel* LTotals = nullptr;
  TFltField* FltHeadCou = nullptr;
  // Lists the notices linked to the master document through AmbNoticeDst.
  bool ByDstDoc = false;

  // The statements that fill tmp_notice under Where (may be empty).
  static QStringList FillStatements(const QString& Where, bool ByDstDoc);
  // "Извещение" of the print menu: 1 print, 2 view, 6 settings, 7 the template.
  void NoticeReportClick(int Kind);
  // The table id of the master record, for the notices of one document.
  QString MasterTableId() const;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;
  void SetupFields(TDataSet* DataSet) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void AfterReopen() override;

protected:
  // The centre whose rights decide whether a row may be changed.
  virtual int RowCentre();

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
  std::unique_ptr<TFldsRec> FRec;
  int FCreatedId = 0;
};

// The notices page of the bill window: the notices made from the bill.
class TGridNoticeByDoc : public TGridNotice {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeByDoc(QWidget* Parent = nullptr);
};

// The modal choice of a notice addressed to the own centre; answers the chosen notice's key.
class TGridNoticeSelByDst : public TGridNotice {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeSelByDst(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
};

// "Извещения получателя": the notices a recipient's document is attached to; the only change is
// "Отцепить", which removes the link.
class TGridNoticeByDstDoc : public TGridNotice {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeByDstDoc(QWidget* Parent = nullptr);

  bool DataChanged = false;

  void SetActions(const TActionSet& Set) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void AfterReopen() override;

protected:
  int RowCentre() override;
};

// Fills the printed notice of NoticeId into FileName from the stored template "Изв."; false
// without a template or when the clerk declined.
bool PrepareNoticePrint(int NoticeId, const QString& FileName);

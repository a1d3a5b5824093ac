#pragma once
#include "FormReport.h"

class QCheckBox;
class TFltBoolean;
class TFltInteger;
class TFltSelectValue;

// "Ложные сработки": the alarm triggers grouped by the clerk's layout, one column per cause of
// trigger (the causes of the reference that no trigger has included), with a total per row and
// the repeat filter keeping only the groups with enough triggers.
class TRepSrbForm : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TRepSrbForm(QWidget* Parent = nullptr);
  ~TRepSrbForm() override;

  QCheckBox* ESubTotals = nullptr;
  TFltSelectValue* FltRptField = nullptr;
  TFltInteger* FltRptCount = nullptr;
  TFltBoolean* FltDraft = nullptr;

  struct TCause {
    bool HasCode = false;
    int Code = 0;
    QString Shifr;
  };
  // The cause columns of the last run, column i named "val" + i.
  QList<TCause> Causes;

  // The triggers into tmp_tmps and the cause columns, on Query.
  void CollectTriggers(TAmbQuery* Query);
  // The report rows into tmp_tmpr from tmp_tmps (dropped), with the repeat filter.
  QStringList ReportRowsSql();
  QString ResultCaption();

  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;
  void GetCaptionText(QString& Text) override;

private:
  void DropWorkTables();
};

// The window of the menu item, created once and shown modally.
void ShowRepSrbForm(QWidget* Owner);

#pragma once
#include "EditorsFwd.h"
#include "ZakWindow.h"
#include "GridDBGridView.h"

class TFltBits;
class TFltField;

// The text of a claim status: "" for a code without one.
QString ClaimStatusText(int Status);
// The status choices "text;code" of the codes Codes.
QStringList ClaimStatusChoices(std::initializer_list<int> Codes);
// The procurement right: the section's procurement rights allow a change.
bool ZakProcurementRight();
// The number proposed for a claim registered on DateReg: one more than the highest of that
// year over every centre, 1 for the first of a year.
int ZakClaimNextNumReg(TDateTime DateReg);

// The claims register: every claim the filter admits with its claimed and confirmed sums and,
// when there are claims, a totals row.
class TGridZakClm : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakClm(QWidget* Parent = nullptr);

  TFltBits* FltStatus = nullptr;
  TFltField* FltCou = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetOrderBy(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumnsIfNeeded() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

  // The current row is a claim the user may open; with Changing, also change, copy or delete.
  bool MaySee(bool Changing) const;
};

// The claims a procurement may take: only those drawn up, whatever filter was saved.
class TGridZakClmWork : public TGridZakClm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakClmWork(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
  bool LoadFilter() override;
  // The keys of the marked claims; the current one alone when none is marked.
  QList<int> MarkedKeys();
};

// "Заявка" with its lines on the page "Спецификация".
class TFormZakClm : public TFormZakWindow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakClm(QWidget* Parent = nullptr);

  TDateEdit* EDateReg;
  TFldEdit* ENumReg;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TFldEdit* EComm;
  TFldComboBox* EStatus;
  TAmbFldLookup* EReg;
  TAmbPageControl* Pages;
  QWidget* PgLst;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
};

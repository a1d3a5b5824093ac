#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"
#include "TableRec.h"

#include <functional>

class QWidget;
class TDBFlt;
class TFltBits;
class TFltField;
class TFltSelect;

// The texts of an agreement's state (SqnStat & 48): in the list and chooser, in the filter and in
// the agreement window. Empty for a value outside the four states.
QString ClrAgrStateListText(int State);
QString ClrAgrStateFilterText(int State);
QString ClrAgrStateWindowText(int State);

// One signed state of one agreement in one region (table ClrAgrHst), written only by the import
// the synchronisation server runs.
class TClrAgrHstRec : public TTableRec {
public:
  TClrAgrHstRec();
};

// "Договоры": the guard agreements of every region with their current state, or, as the page
// "История" of an agreement, the other signed states of that agreement in its region.
class TGridClrAgr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridClrAgr(QWidget* Parent = nullptr);
  ~TGridClrAgr() override;

  TFltSelect* FltRegionCode = nullptr;
  TFltField* FltAgrDate = nullptr;
  TFltBits* FltSqnStat = nullptr;
  QAction* BtnImport = nullptr;

  // The agreement import window, shown modally; true when a result arrived (the list is then
  // refreshed). Tests put their own.
  static std::function<bool(QWidget* Owner)> RunImport;

  bool PageMode() const { return MasterRecord != nullptr; }
  void ImportClick();

  void SetMasterRecord(TFldsRec* Rec) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  void ApplyMode();
  TDBFlt* Filter();
};

// "Договор": one signed state of an agreement, with its history on the page "История".
class TFormClrAgr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormClrAgr(QWidget* Parent = nullptr);
  ~TFormClrAgr() override;

  TAmbPageControl* Pages;
  TFldEdit* EAgrNum;
  TFldEdit* EAgrDate;
  TFldEdit* EAgrAccount;
  QLabel* LStatus;
  TFldEdit* EName;
  TFldEdit* EINN;
  TFldEdit* EKPP;
  TFldEdit* EAccount;
  TFldEdit* ESqnLstSum;
  TFldEdit* EErrFine;
  TFldEdit* ETaxSum;
  QWidget* PRegion;
  QLabel* LRegion;
  TAmbFldRefLookup* ERegionCode;

  // Opened for a row of the history page: no history of its own and no region.
  void SetFromHistory(bool Value);
  bool FromHistory() const { return FFromHistory; }

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

private:
  bool FFromHistory = false;
};

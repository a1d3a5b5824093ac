#pragma once
#include "ClrPayGeneration.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QComboBox;
class QRadioButton;
class TDBFlt;
class TSetlSection;

// "Разноска ЦОП": the settlement centre's statement lines of this workstation's district; the
// clerk gives them payers, flags those that make no payment and generates payments from them.
class TGridClrPay : public TGridTools {
  Q_OBJECT
public:
  enum TPayFilter { pfNoPay = 0, pfHasPay = 1, pfAll = 2 };

  Q_INVOKABLE explicit TGridClrPay(QWidget* Parent = nullptr);
  ~TGridClrPay() override;

  QRadioButton* RbHasPay;
  QRadioButton* RbNoPay;
  QRadioButton* RbAll;
  class TFltBoolean* FltDel = nullptr;
  class TFltSelect* FltCodePay = nullptr;
  QComboBox* CbPlace;
  QComboBox* CbPayType;
  QComboBox* CbSrcFin;
  QAction* BtnImport;
  QAction* BtnChange;
  QAction* nAutoPayer;
  QAction* nSetNotPay;
  QAction* nUnSetPay;
  QAction* nGenPay;

  // -1 before the first showing, 0 standalone, 1 under a bank statement line (BANKDORDER).
  int Mode = -1;
  TSetlSection* Section = nullptr;
  // What generated payments take from the window.
  TClrPayDefaults Defaults;
  // The district of the workstation; lines of other districts are not listed.
  int Branch = 0;

  TPayFilter PayFilter() const { return FPayFilter; }
  void SetPayFilter(TPayFilter Value);
  // The place of generated payments; also the bill section's current place.
  void SetPlace(const QString& Id);

  // The import window, modal; true when a result arrived. Tests put their own.
  static std::function<bool(QWidget* Owner, TSetlSection* Section)> RunImport;

  void ImportClick();
  void ChangePayerClick();
  void AutoPayerClick();
  void NotPayClick(bool Set);
  void GeneratePaymentsClick();

  // The keys of the marked rows, from the last marked to the first; the current row is marked
  // first when none is and MarkCurrent is set.
  QStringList MarkedIds(bool MarkCurrent);

  void BuildQuery() override;
  void PrepareQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  int Execute() override;

private:
  TDBFlt* Filter();
  int RowFlagAt(int Row, const char* Field);
  void ReopenHere();
  void FillChoices();
  void LoadSettings();
  void SaveSettings();
  TPayFilter FPayFilter = pfHasPay;
  std::unique_ptr<TFldsRec> FOwnRec;
};

// Opens the list as setl's main window does.
void OpenClrPayList(QWidget* Main);

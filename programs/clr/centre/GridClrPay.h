#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <functional>

class QPainter;
class TAmbDBGrid;
class TDBFlt;
class TFltSelect;
class TFormBankLst;
class TGridCbTpHdr_;
class TTableRec;

// The registry chooser as a line of LineSum opens it: registries not copied yet whose net sum
// lies within five kopecks of the line's, any date.
void PresetRegistryChooser(TGridCbTpHdr_& List, Currency LineSum);

// "Разноска": the distribution parts of statement lines. As the page of a line's window it
// shows that line's parts, adds, copies and cancels them, copies a savings-bank registry into
// them and posts them; opened from the menu it lists every part under a filter and cancels.
class TGridClrPay : public TGridTools {
  Q_OBJECT
public:
  enum TMode { pmNone = 0, pmPage = 1, pmAlone = 2 };

  Q_INVOKABLE explicit TGridClrPay(QWidget* Parent = nullptr);
  ~TGridClrPay() override;

  QAction* BtnRegistry = nullptr;
  QAction* BtnPosting = nullptr;
  TFltSelect* FltOperCode = nullptr;

  // The registry chooser for a line of LineSum; the chosen registry's key, 0 for none.
  std::function<int(Currency LineSum)> ChooseRegistry;
  // The dialog "Добавление проводок по выделенным" on the entry template; true on OK.
  std::function<bool(TTableRec& Template)> EditTemplate;

  TMode PageMode() const { return FMode; }
  int LineCode();
  Currency LineSum();

  void RegistryClick();
  void PostingClick();

  void SetMasterRecord(TFldsRec* Rec) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterAction(int Action) override;
  void FormShow() override;

private:
  TDBFlt* Filter();
  void ApplyMode();
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  TFormBankLst* LineWindow();
  void ReopenHere();
  TMode FMode = pmNone;
  int FCancelledLine = 0;
};

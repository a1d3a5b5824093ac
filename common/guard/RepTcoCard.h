#pragma once
// The object card: its title, devices, signings, keys and, on request, the devices tree,
// printed for a chosen date as one preview document after a small dialog.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "PrForm.h"

#include <memory>

class QCheckBox;
class TDataSource;
class TDateEdit;
class TMTable;
class TTableRec;
class TgridEngApr;
class TprLabel;

// "Паспорт": the card date and whether the tree is printed. One dialog for the program's run,
// so it shows what was chosen last.
class TFormFltCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltCard(QWidget* Parent = nullptr);
  ~TFormFltCard() override;

  TDateEdit* EDateCard;
  QCheckBox* CbTree;

  // False when left by "Выход".
  bool Ask(TDateTime& Date, bool& Tree);
  static TFormFltCard* Instance();

private:
  std::unique_ptr<TTableRec> FRec;
};

// Part 1: the object, its descriptions, fitter and contracts at the card date.
class TRepTcoCard1 : public TPrDetailForm {
public:
  TRepTcoCard1();
  TDateTime CardDate;
  TprLabel *LDate, *LName, *LAddress, *LOwner, *LPorsh, *LPenetrate, *LComm, *LFitter, *LOrder, *LOrderDate, *LAgr;
  void BeforePrint() override;
};

// Part 2: the devices by type with the total units of the snapshot (0 the work desk).
class TRepTcoCard2 : public TPrDetailForm {
public:
  TRepTcoCard2();
  int HstCode = 0;
  // The desk's total as the tree counts it (and a signing would store it); unused for a
  // snapshot, whose header holds its total.
  double DeskTotal = 0;
  TprLabel *LTotal, *LName, *LCnt;
  void BeforePrint() override;
};

// Part 3: the signings up to the card date.
class TRepTcoCard3 : public TPrDetailForm {
public:
  TRepTcoCard3();
  TDateTime CardDate;
  TprLabel *LDate, *LWgh, *LCause, *LComm;
  void BeforePrint() override;
};

// Part 4: the keys at the card date, removed ones left out.
class TRepTcoCard4 : public TPrDetailForm {
public:
  TRepTcoCard4();
  TDateTime CardDate;
  TprLabel *LPsw, *LClue, *LPhone, *LFrn, *LStatus;
  void BeforePrint() override;
};

// Part 5: the devices tree, every node open, loops included.
class TRepTcoCard5 : public TPrDetailForm {
public:
  TRepTcoCard5();
  ~TRepTcoCard5() override;
  TgridEngApr* Tree = nullptr;
  std::unique_ptr<TMTable> Lines;
  TprLabel* LLine;
  void BeforePrint() override;

private:
  int FFirstPage = 0;
};

// "Паспорт" of Tree's object: asks the dialog, then prints parts 1 to 4 (and 5 with the tree)
// as one document. False when cancelled.
bool PrintObjectCard(TgridEngApr* Tree);

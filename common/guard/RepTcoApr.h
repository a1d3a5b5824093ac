#pragma once
// The print of an object's devices tree, as drawn or fully open, with the object's name,
// address and owner at the top of every page.
#include "PrForm.h"

#include <memory>

class TDataSource;
class TMTable;
class TgridEngApr;
class TprLabel;

class TRepTcoApr : public TPrDetailForm {
public:
  TRepTcoApr();
  ~TRepTcoApr() override;

  TgridEngApr* Tree = nullptr;
  bool PrintAll = false;
  bool DescendLoops = false;
  // The object whose title was read last.
  int LastObjCode = 0;

  std::unique_ptr<TMTable> Lines;
  std::unique_ptr<TDataSource> LinesDS;
  TprLabel* LObjName = nullptr;
  TprLabel* LAddress = nullptr;
  TprLabel* LOwner = nullptr;
  TprLabel* LLine = nullptr;

  void BeforePrint() override;
  // Fills the table of lines from the tree by the two flags.
  void FillLines();

  // "Печать" (All false) and "Печать всех" (All true) of Tree into the preview.
  static bool PrintTree(TgridEngApr* Tree, bool All);
};

// The line of the current row of a table with Count, Expanded, Level and Name.
QString TreePrintLine(TMTable* Lines);
// Fills Lines (Count, Expanded, Level, Name) with the rows of Tree's print, none without a tree,
// and stands on the first.
void FillTreePrintLines(TMTable* Lines, const TgridEngApr* Tree, bool All, bool Loops);

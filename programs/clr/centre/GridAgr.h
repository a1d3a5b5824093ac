#pragma once
#include "GridTools.h"

class QAction;
class QPainter;
class TAmbDBGrid;

// The region proposal for a distribution part from the guard agreement lists, one query: the
// agreements whose history matches the part's account, INN, sum or payer name, each criterion
// counted only when it finds one region; each agreement with its latest signed state, the
// criteria that matched it, and the state kept by State (0 on guard, 1 suspended, 2 others).
QString RegionProposalSql(const QString& Account, const QString& Inn, const QString& Sum, const QString& Name, int State);

// "Выбор района": the proposal for the part being typed; the chosen row's region goes into it.
class TGridAgr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgr(QWidget* Parent = nullptr);
  ~TGridAgr() override;

  QAction* BtnGuard;
  QAction* BtnSuspended;
  QAction* BtnOther;
  // The part being edited.
  TFldsRec* Part = nullptr;

  int State() const { return FState; }
  void SetState(int Value);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  int FState = 0;
};

// Runs the chooser for Part; true when a region was taken into its RegionCode.
bool ChooseRegionFromLists(TFldsRec* Part);

#pragma once
#include "ChildFormAvto.h"
#include "GridSpr.h"
#include "TableRec.h"

#include <QtGui/QColor>
#include <vector>

class QMenu;
class TAmbDBGrid;
class TAmbFldRefLookup;
class TFldEdit;
class TFltSelect;

// Draws one cell of a reference list with its own background (not for selected cells) and
// italics; the grid's plain drawing otherwise.
void DrawRowCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State,
                 const QColor& Background, bool Italic);

// The list window of legal entities: the tax and bank requisites, green imported rows, and the
// maintenance commands of "Утилиты".
class TGridFirm : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFirm(QWidget* Parent = nullptr);
  ~TGridFirm() override;

  QMenu* nUtils;
  QAction* nCorrect;
  QAction* nToFlat;
  QAction* nCheck;
  QAction* nClean;
  QAction* nCleanSel;
  QAction* nChgBank;
  TFltSelect* FltBank = nullptr;

  bool HasRegion = false;
  bool CheckMode = false;
  void SetCheckMode(bool Value);

  // The keys a command works on: the marked rows, else the current one.
  std::vector<Variant> CommandKeys();

  void CorrectClick();
  void ToFlatClick();
  void CheckClick();
  void CleanClick();
  void CleanSelClick();
  void ChgBankClick();

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  QString GetTreeWhere() override;
  TTableRec* GetEditRecord() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;
  void UpdateCommands() override;

private:
  void ReopenAt(const Variant& Key);
  void DrawCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State);
  std::function<void(TAmbDBGrid*, int, int, QPainter*, const QRect&, unsigned)> FBaseDraw;
  int FTables = -1;
};

// "Замена банка": new bank requisites for many legal entities at once.
class TFormChgBank : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormChgBank(QWidget* Parent = nullptr);
  ~TFormChgBank() override;

  TFldEdit* EOldNameBank;
  TFldEdit* EOldMFO;
  TFldEdit* EOldKabank;
  TFldEdit* ENameBank;
  TFldEdit* EMFO;
  TFldEdit* EKabank;

  TCustomRef* Ref = nullptr;
  std::vector<Variant> Keys;
  // Reads the banks of the keys; with more than one bank the window only shows.
  void SetKeys(TCustomRef* ARef, const std::vector<Variant>& AKeys);
  bool ReadOnly() const { return FReadOnly; }

protected:
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TTableRec FRec;
  bool FReadOnly = false;
};

// Workstation signatories again from the current legal entity's row.
void RefreshCurrentFirmSignatories();

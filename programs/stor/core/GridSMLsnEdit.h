#pragma once
#include "ActMaterials.h"
#include "GridTools.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TMTable;
class TStorDocType;

namespace StorActHooks {
// The acts list as a selector of several acts, filled by the estimates library above the core:
// the chosen act keys and a condition on "Lsn.NomCode" from its material filter; false when
// cancelled.
inline std::function<bool(QWidget* Owner, std::vector<int>& Keys, QString& NomCond)> SelectActs;
// The workstation works with estimates: filled at start-up.
inline std::function<bool()> ActsInUse;
// Opens the act for viewing; false when it cannot be read.
inline std::function<bool(int HdrKey, QWidget* Owner)> ShowAct;
}  // namespace StorActHooks

// "Редактирование материалов по актам": the proposed lines of a stock document from the
// materials of the chosen acts, reviewed and corrected before the caller stores them.
class TGridSMLsnEdit : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSMLsnEdit(QWidget* Parent = nullptr);
  ~TGridSMLsnEdit() override;

  QLabel* LHeader = nullptr;
  std::unique_ptr<TMTable> MatTable;
  int DocReg = 0;

  // Binds the document type of that code; nothing when unchanged.
  void SetDocType(int Code);
  void SetDocument(const TActWriteOffDoc& Doc) { FDoc = Doc; }
  TStorDocType* DocType() const { return FDocType; }

  // The act selection, the filling and the modal show; 1 when closed by select, else 0.
  int Execute() override;
  bool SelectActs();
  void FillActMaterials();
  // The card button of the current row; the chooser answers the card key (0: none chosen).
  void ChooseCardForRow();
  void ApplyCardToRow(int CardKey);
  std::function<int(TGridSMLsnEdit* Window)> RunCardChooser;
  // The close check on OK; false keeps the window open.
  bool FormCloseQuery();

  TActMaterials* Materials() const { return FMaterials.get(); }
  void GetColumns(QStringList& List) override;
  void SetQueryActive(bool Active) override;

private:
  TActWriteOffType TypeFlags() const;
  void MakeFields();
  void RowsToTable();
  void TableToRows();
  void RecalcSums(TDataSet& Ds);
  bool Shown(const QString& Field) const;

  int FDocTypeCode = -1;
  TStorDocType* FDocType = nullptr;
  TActWriteOffDoc FDoc;
  std::vector<int> FActKeys;
  QString FNomCond;
  std::unique_ptr<TActMaterials> FMaterials;
  bool FFilling = false;
};

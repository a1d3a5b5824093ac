#pragma once
#include "GridTools.h"

#include <memory>

class TFltField;
class TStorDocDefRec;

// Every line that moved material on the cards of the workplace's card files: issues, receipts
// and transfers (one row with both sides), with prices and sums when a document type shows
// them and the document attributes some type uses. Read-only; a row opens its document.
class TGridStorMoveNom : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorMoveNom(QWidget* Parent = nullptr);
  ~TGridStorMoveNom() override;

  // The attribute counts over the workplace's document types.
  TStorDocDefRec* Union() const { return FUnion.get(); }
  bool Uses(const char* Attr) const;
  TFltField* FltCardDef = nullptr;
  TFltField* FltCou = nullptr;
  // Fixes the card-file filter on one card file (the card file window's list).
  void FixCardFile(int CardDef);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  TAmbForm* CreateEditForm(int Action) override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  int Execute() override;

private:
  void UpdateFilterFields();
  std::unique_ptr<TStorDocDefRec> FUnion;
};

// Opens the movement list (one per main window; its own window for a fixed card file); Show
// off leaves the showing to the caller.
TGridStorMoveNom* OpenStorMoveNom(int CardDef = 0, bool Show = true);

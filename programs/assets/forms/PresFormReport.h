#pragma once
#include "ChildFormAvto.h"
#include "MfStatements.h"
#include "PrForm.h"

#include <functional>
#include <memory>

class TAmbQuery;
class TDataSet;
class TDBFlt;
class TFltForm;
class TGridPrintParms;
class TShowQueryForm;
class TprLabel;

// As ShowQueryGrid, with one more toolbar command, ButtonCaption, that runs OnClick while the
// window is shown.
void ShowQueryGridWithAction(TDataSet* Query, const QString& Caption, const QString& ButtonCaption, TShowQueryForm* Form,
                             const std::function<void(TShowQueryForm* Window)>& OnClick);

// The printed availability statement: the rows of the result with the totals of cost, charge,
// wear and residual value; the last row shares its page with the totals.
class TPrPresMF : public TPrDetailForm {
public:
  TPrPresMF();
  ~TPrPresMF() override;

  // The title's lines: the date text (blank for none) and the subdivision and account texts.
  void SetTexts(const QString& DateText, const QString& SubdivisionText, const QString& AccountText);
  TprLabel* LOrg;
  TprLabel* LDate;
  TprLabel* LOnDate;
  TprLabel* LSbdAcc;

private:
  void FillRow();
  void FillFooter();
  std::vector<std::pair<TprLabel*, QString>> FCells;
  std::vector<std::pair<TprLabel*, QString>> FTotals;
};

using TPrPresMFClass = std::function<std::unique_ptr<TPrPresMF>()>;

// Prints FormClass over the rows of Query (its position kept), with the preview switch of Parms.
void PrintAvailability(const TPrPresMFClass& FormClass, TDataSet* Query, const QString& DateText, const TGridPrintParms* Parms,
                       const QString& AccountText, const QString& SubdivisionText);

// "Ведомость наличия ОС": the assets with their cost, norm and charge, date of entry, wear and
// residual value, by the card file (mode 0) or by the snapshots of the chosen months (mode 1).
class TPresFormReport : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TPresFormReport(QWidget* Parent = nullptr);
  ~TPresFormReport() override;

  QWidget* PanelFlt;
  std::unique_ptr<TAmbQuery> Query;
  TDBFlt* Flt;
  TFltField* FltCalcMY = nullptr;
  TFltField* FltFlgExit = nullptr;
  TMfFltFields F;

  int Mode() const { return FMode; }
  // The mode of the statement; the record window's own SetMode is the edit mode.
  void SetStatementMode(int Mode);
  // The card chooser of the number field.
  void OfcCodeSelect();
  // The statement's conditions, "WHERE ..." or empty.
  QString BuildAvailabilityWhere(const QString& PlacePrefix, const QString& Alias, const QString& PlanField);
  // Writes the statement's SQL into Query (a script in mode 1).
  void BuildStatement();
  QString ResultCaption() const;
  // "Печать ведомости" of the result window.
  void PrintStatement(TShowQueryForm* Window);

  void UpdateButtons() override;
  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  void GetModeName(QString& Text) override;

private:
  bool PeriodOn() const;
  void RunStatement();
  TFltForm* FFltForm;
  int FMode = 0;
};

// Opens the one settings window in Mode (0 card file, 1 archive), made on first use and kept.
void ShowAvailabilityReport(int Mode);
void FreeAvailabilityReport();

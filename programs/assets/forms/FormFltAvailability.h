#pragma once
#include "ChildFormAvto.h"
#include "MfStatements.h"

#include <memory>

class QCheckBox;
class TAmbQuery;
class TDBFlt;
class TFltForm;
class TMonthYearEdit;

// "Ведомость наличия и движения основных средств": per balance account, centre and budget
// classification code, the cost at the start of the year, the receipts and disposals of the year
// and of the month, the cost at the end of the month and the depreciation of the year and month.
class TFormFltAvailability : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltAvailability(QWidget* Parent = nullptr);
  ~TFormFltAvailability() override;

  QWidget* pFlt;
  QWidget* pDate;
  TMonthYearEdit* myDocMY;
  QCheckBox* eBySbd;
  std::unique_ptr<TAmbQuery> Query;
  TDBFlt* Flt;
  TMfFltFields F;

  // Writes the statement's script for the chosen month into Query.
  void BuildScript();
  QString ResultTitle() const;

  void UpdateButtons() override;
  bool ValidateRecord() override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void GetModeName(QString& Text) override;

private:
  // The conditions of one insert: T the alias ("Los", "Mov"), Side "", "Kr" or "Db"; Op the
  // comparison of the attribute sides, empty for none.
  QString InsertWhere(const QString& T, const QString& Side, const QString& CouTable, const QString& PlanColumn,
                      const QString& BudgetColumn, const QString& Op);
  void RunStatement();
  TFltForm* FFltForm;
};

// Opens the one window modally, made on first use and kept.
void ShowAvailabilityStatement();
void FreeAvailabilityStatement();

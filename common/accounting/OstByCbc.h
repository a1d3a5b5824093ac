#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "LogRecCustom.h"

class QLabel;
class TFltField;

// Hand-entered balances by centre, CBC and account, one table per kind of holder (an
// accountable person's, a client's): what their records, lists and edit windows share.

// A balance row; its saves stamp ChgDate and UserID on the server when StampChanges is set.
class TOstByCbcRec : public TLogRecCustom {
public:
  TOstByCbcRec(const QString& Table, const QString& Counter, const QString& DatabaseName);
  // An empty code or account is written as NULL, so that the uniqueness of the six values sees
  // one empty value whoever wrote it.
  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
};

// The list of one such table. Rows of a centre the user may not change are read-only; a new
// row starts in the user's centre and current budget, at the date of the current row.
class TGridOstByCbc : public TGridTools {
  Q_OBJECT
public:
  explicit TGridOstByCbc(QWidget* Parent = nullptr);

  TFltField* FltCou = nullptr;

  // The current row's centre is one the user may change (true without rows).
  bool CurrentRowAllowed();

  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void RefreshActionControls() override;
  void SetupFields(TDataSet* DataSet) override;

protected:
  // The list's table, order and edit window, its actions and rights; called once the filter
  // fields are in place.
  void InitList(const QString& Table, const QString& Order, const TFormClass& EditForm);
};

// The edit window of one balance row: "Менял" at the buttons, and a save that refuses a row
// repeating the six values of another, by its own check and by the unique index.
class TFormOstByCbc : public TChildFormAvto {
  Q_OBJECT
public:
  // HolderField is the table's column of the holder; Duplicate the text shown for a repeat.
  TFormOstByCbc(QWidget* Parent, const QString& Table, const QString& HolderField, const QString& Duplicate);

  QLabel* LChange;

  // "Менял": the date of the last change and the user's name.
  void ShowChange();

  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  void FormShow() override;

private:
  bool WriteRecord(TFldsRec* Rec, bool Insert);

  QString Table;
  QString HolderField;
  QString Duplicate;
};

#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <functional>
#include <memory>

class QLabel;
class TAmbFldRefLookup;
class TAmbQuery;
class TDBFlt;
class TExpTable;
class TFltField;
class TFltForm;
class TMTable;

// "Обороты корреспондент/счета": for the stock documents the filter chooses, how much their
// entries moved between each correspondent named on a document and each account: a row per
// correspondent, a money column per debit and per credit account found in the run's entries,
// and the row "Итого". The columns are pivoted on the client, so their number is not bounded by
// the server's column limit.
class TStorOAVed : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TStorOAVed(QWidget* Parent = nullptr);
  ~TStorOAVed() override;

  TDBFlt* Flt;
  TFltField* FltCardDef = nullptr;
  TFltField* FltCorr = nullptr;
  TFltField* FltCorrMirror = nullptr;
  TAmbFldRefLookup* EAccount;
  QLabel* LAccount;
  std::unique_ptr<TAmbQuery> QVed;

  // "Составить": builds the statement and shows it.
  void Compose();
  QString ReportTitle();

  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void FormShow() override;

  // Tests fail the second step here, and look at the result instead of running its window.
  static inline std::function<void()> BeforeSecondBatch;
  static inline std::function<void(TMTable&, TExpTable&)> OnResultShown;

  static QStringList WorkTables();

private:
  QString CardFileCond(const QString& Column);
  void FilterConds(QString& Kd, QString& Ks, QString& Wd, QString& Ws);
  void Exec(const QStringList& Lines);
  void DropWorkTables();
  TTableRec FRec;
  TFltForm* FFltForm;
  QWidget* PMain;
};

// Opens the window modally (from the main menu).
void OpenStorOAVed();

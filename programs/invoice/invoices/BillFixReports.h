#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class TAmbQuery;
class TGridBillFix;
class TTableRec;

// The two print items of the corrections list, when the Excel report tables exist.
void AddBillFixPrintItems(TGridBillFix* List);

// "Доп.лист": the additional sheet of the sales book for one correction: the book of the
// source's month with the corrections registered up to the correction's date.
class TRepDopList : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepDopList(QObject* Owner = nullptr);
  ~TRepDopList() override;

  // The correction's key, source and date.
  int FixId = 0;
  std::unique_ptr<TAmbQuery> QTitle, QItog, QTotal, QDet;
  // The book table of the sheet ("#TmpBil" on the server).
  QString BookTable() const;

  // Reads correction Id, builds the book and opens the four sources; false (after the
  // message) when the correction or its source is gone.
  bool Prepare(int Id);
  // Closes the sources and drops the book table.
  void Finish();
};

// "Кор.счет-фак.": the corrective invoice of one correction.
class TRepDopMenu : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepDopMenu(QObject* Owner = nullptr);
  ~TRepDopMenu() override;

  // Edits the contents in "Содержание"; false cancels the print. Tests replace it.
  static std::function<bool(QString& Text)> EditName;

  int FixId = 0;
  // The parameters "NameNom" and "NDS" of the last Prepare.
  QString NameNom, Nds;
  std::unique_ptr<TAmbQuery> QSrc, QCorr, QListC, QListS, QRec, QPay;

  // Opens the sources and sets the parameters; false when the name was cancelled.
  bool Prepare(int Id);
  void Finish();
};

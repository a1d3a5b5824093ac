#pragma once
#include "AmbDateTime.h"
#include "MfRepCfg.h"
#include "ReportConfig.h"
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TGridMFInv;

inline const QString kInv1Report = QStringLiteral("Инвентаризационная опись № ИНВ-1");
inline const QString kInv18Report = QStringLiteral("Сличительная ведомость № ИНВ-18");

// The basis of the count and the texts of the Excel inventory forms in "MfRepSect"; "Osn" and
// "Mesto" are the title page's (one stored value for both). Dates are kept as dd.MM.yyyy text
// and default to the first day of the current month.
class TMfInvRepCfg : public TMfRepTexts {
  Q_OBJECT
public:
  TMfInvRepCfg();
  QString VidD() const { return Value(QStringLiteral("VidD")); }
  QString Os() const { return Value(QStringLiteral("Os")); }
  QString Osn() const;
  QString NomOsn() const { return Value(QStringLiteral("NomOsn")); }
  TDateTime DatOsn() const { return DateOf(QStringLiteral("DatOsn")); }
  TDateTime DatBegInv() const { return DateOf(QStringLiteral("DatBegInv")); }
  TDateTime DatEndInv() const { return DateOf(QStringLiteral("DatEndInv")); }
  QString Mesto() const;
  QString SbdInv() const { return Value(QStringLiteral("SbdInv")); }
  QString Nah() const { return Value(QStringLiteral("Nah")); }
  void SetVidD(const QString& V) { StoreValue(QStringLiteral("VidD"), V); }
  void SetOs(const QString& V) { StoreValue(QStringLiteral("Os"), V); }
  void SetOsn(const QString& V);
  void SetNomOsn(const QString& V) { StoreValue(QStringLiteral("NomOsn"), V); }
  void SetDatOsn(TDateTime V) { StoreValue(QStringLiteral("DatOsn"), DateText(V)); }
  void SetDatBegInv(TDateTime V) { StoreValue(QStringLiteral("DatBegInv"), DateText(V)); }
  void SetDatEndInv(TDateTime V) { StoreValue(QStringLiteral("DatEndInv"), DateText(V)); }
  void SetMesto(const QString& V);
  void SetSbdInv(const QString& V) { StoreValue(QStringLiteral("SbdInv"), V); }
  void SetNah(const QString& V) { StoreValue(QStringLiteral("Nah"), V); }

  static QString DateText(TDateTime V);

private:
  TDateTime DateOf(const QString& Key) const;
};

// The holder of the run, made on first use; Free forgets it (and the title page's).
TMfInvRepCfg* MfInvRepCfg();
void FreeMfInvRepCfg();

// The Excel inventory forms over the window's rows: pages of PerPage rows numbered from 2 (the
// template's title page is 1), the accounting figures and, with FillActual, the same as the
// actual ones.
class TMfInvXLReport : public TXLObjectSimple {
  Q_OBJECT
public:
  TMfInvXLReport(const QString& ReportName, int PerPage, bool Inv18, QObject* Owner);
  ~TMfInvXLReport() override;

  QString CardTable;
  bool FillActual = false;
  const int PerPage;
  const bool Inv18;

  // Numbers the pages and sets the parameters and sources.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FNom, FLst, FIt;
};

// "Инвентаризационная опись № ИНВ-1": 25 rows a page.
class TReppInv : public TMfInvXLReport {
  Q_OBJECT
public:
  explicit TReppInv(QObject* Owner = nullptr);
};

// "Сличительная ведомость № ИНВ-18": 20 rows a page.
class TReppSli : public TMfInvXLReport {
  Q_OBJECT
public:
  explicit TReppSli(QObject* Owner = nullptr);
};

// The inventory window's handler of one form's item (Form 0 INV-1, 1 INV-18).
class TpInvExc : public QObject {
  Q_OBJECT
public:
  TpInvExc(TGridMFInv* Window, int Form);
  QPointer<TGridMFInv> Window;
  const int Form;
  // The item of the form, or null when the Excel report tables do not exist.
  QAction* CreateMenuItem(QObject* Owner, const TRepCfgList::TKinds& Kinds);
  // Kind: 1 print, 2 view, 6 settings, 7 template editing.
  void MenuClick(int Kind);
};

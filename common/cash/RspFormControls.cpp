/*
 * Builds groups of controls for the cash windows, already named and bound to their fields. Each
 * function returns the pieces the caller needs to place and wire; Qt parents own the widgets.
 */
#include "RspFormControls.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "Budget.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

// The panel belongs to Window but is not put into any layout here; the caller places it, reaching
// it through the grid's parentWidget().
QGridLayout* NewRspMainGrid(QWidget* Window) {
  auto* main = new QWidget(Window);
  main->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(main);
  grid->setContentsMargins(6, 6, 6, 2);
  return grid;
}

TAmbPageControl* NewCashDocPages(QWidget* Window) {
  auto* pages = new TAmbPageControl(Window);
  pages->setObjectName(QStringLiteral("PageControl1"));
  pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PGProv"));
  pages->AddPage(QStringLiteral("Платежи"), QStringLiteral("PGPay"));
  return pages;
}

TRspPeriodRow NewRspPeriodRow(QWidget* Parent, const QString& Caption) {
  TRspPeriodRow r{};
  r.Row = new QWidget(Parent);
  // The dates start as children of Parent; adding them to the row's layout moves them to Row.
  const auto date = [&](const char* Name, const char* Field) {
    auto* e = new TDateEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->Required = true;
    e->setFixedWidth(110);
    return e;
  };
  auto* pl = new QHBoxLayout(r.Row);
  pl->setContentsMargins(0, 0, 0, 0);
  if (!Caption.isEmpty()) pl->addWidget(new QLabel(Caption, r.Row));
  pl->addWidget(new QLabel(QStringLiteral("c"), r.Row));
  r.EDateBeg = date("EDateBeg", "DateBeg");
  pl->addWidget(r.EDateBeg);
  pl->addWidget(new QLabel(QStringLiteral("по"), r.Row));
  r.EDateEnd = date("EDateEnd", "DateEnd");
  pl->addWidget(r.EDateEnd);
  pl->addStretch(1);
  return r;
}

// EBudCode must exist already. Its display control is taken from its present parent into this row,
// where it gets the spare width.
TRspBudgetRow NewRspBudgetRow(QWidget* Parent, TAmbFldRefLookup* EBudCode) {
  TRspBudgetRow r{};
  r.Row = new QWidget(Parent);
  auto* bl = new QHBoxLayout(r.Row);
  bl->setContentsMargins(0, 0, 0, 0);
  EBudCode->DisplayControl()->setParent(r.Row);
  bl->addWidget(EBudCode->DisplayControl(), 1);
  r.LSrcFin = new QLabel(QStringLiteral("Ист.фин."), r.Row);
  bl->addWidget(r.LSrcFin);
  r.ESrcFin = new TFldComboBox(r.Row);
  r.ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
  r.ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
  // SrcFin holds a number, so the combo box is switched to numeric before its choices are set.
  r.ESrcFin->SetIsNumeric(true);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  r.ESrcFin->SetChoiceList(srcFin);
  r.ESrcFin->setFixedWidth(150);
  bl->addWidget(r.ESrcFin);
  bl->addWidget(new QLabel(QStringLiteral("ЦОУ"), r.Row));
  r.EReg = new TAmbFldLookup(r.Row);
  r.EReg->setObjectName(QStringLiteral("EReg"));
  r.EReg->SetFieldName(QStringLiteral("Reg"));
  r.EReg->setFixedWidth(160);
  bl->addWidget(r.EReg);
  return r;
}

// The button has no handler yet; the caller connects it. The stretch of 1 gives the spare width to
// the code, while the button stays at 24 pixels.
TCbcRow NewCbcRow(QWidget* Parent, int MaxLength) {
  TCbcRow r{};
  r.Row = new QWidget(Parent);
  auto* h = new QHBoxLayout(r.Row);
  h->setContentsMargins(0, 0, 0, 0);
  r.ECBC = new TFldEdit(r.Row);
  r.ECBC->setObjectName(QStringLiteral("ECBC"));
  r.ECBC->SetFieldName(QStringLiteral("CBC"));
  r.ECBC->setMaxLength(MaxLength);
  r.BtnCBC = new QPushButton(QStringLiteral("..."), r.Row);
  r.BtnCBC->setObjectName(QStringLiteral("BtnCBC"));
  r.BtnCBC->setFixedWidth(24);
  h->addWidget(r.ECBC, 1);
  h->addWidget(r.BtnCBC);
  return r;
}

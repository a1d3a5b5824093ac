#pragma once
// The single-line VAT invoice of the decree of 26.12.2011 № 1137 as setl prints it on its
// one-sheet documents (invoice with act, account with invoice) and, cut into title, line and
// footer, on the full invoice. The elements carry their names as object names.
#include "Currency.h"
#include "PrintPanel.h"

#include <QtCore/QString>

class TDataSet;
class TDataSource;
class TPrShape;

namespace amb::setl::sf {

// Pixel sizes of the printed fonts at 96 dpi.
constexpr int kPx5 = 7;
constexpr int kPx6 = 8;
constexpr int kPx8 = 11;
constexpr int kPx12 = 16;
constexpr int kPx14 = 19;
constexpr int kWidth = 768;

// Columns of the invoice table: 1, 2, 2а, 3 … 9, 10, 10a, 11.
int ColX(int Index);
int ColW(int Index);

TprLabel* Label(QWidget* Band, const char* Name, int X, int Y, int W, int H, const QString& Text = QString(),
                int PixelSize = kPx8, bool Bold = false, TAlignment Align = taLeftJustify, TAmbFrameTypes Frame = 0);
TprDBText* DBText(QWidget* Band, TDataSource* Source, const char* Name, const char* Field, int X, int Y, int W, int H,
                  TAlignment Align = taLeftJustify, int PixelSize = kPx8, bool Bold = true);
// A dash in the middle of a cell.
TPrShape* Dash(QWidget* Band, const char* Name, int X, int Y, int W, int H);
QWidget* Child(QWidget* Band, const char* Name);

// Collapse of one line: an empty Line is hidden and everything below it moves up to its
// place, that is by the distance between Line and Next; the band shrinks as much.
void CollapseLine(TPrintPanel* Band, TprLabel* Line, QWidget* Next);
// Every element but the decree lines moves down by 50 and the four lines show at the top right.
void PlaceDecreeHeading(TPrintPanel* Band);
// The power-of-attorney lines go and what lies below moves up to their place.
void RemoveAttorneyLines(TPrintPanel* Band);

// The invoice's named elements on one or more bands.
struct TSFInvoiceBand {
  // Title down to the currency line.
  TprLabel* LDocName = nullptr;
  TprLabel* lDateReg = nullptr;
  TprLabel* LNoNDS = nullptr;
  TprLabel* lReplaceTitle = nullptr;
  TprLabel* lNameRec1 = nullptr;
  TprLabel* lNameRec2 = nullptr;
  TprLabel* lNameRec3 = nullptr;
  TprDBText* LAddressRec = nullptr;
  TprLabel* prLabel6 = nullptr;
  TprLabel* EInnRec = nullptr;
  TprLabel* lNameSrc1 = nullptr;
  TprLabel* lNameSrc2 = nullptr;
  TprLabel* LNameDst1 = nullptr;
  TprLabel* LNameDst2 = nullptr;
  TprLabel* LNameDst3 = nullptr;
  TPrShape* sNameSrc = nullptr;
  TPrShape* sNameDst = nullptr;
  TprLabel* LPRD = nullptr;
  TprLabel* lStrNumPay = nullptr;
  TprLabel* LNamePay1 = nullptr;
  TprLabel* LNamePay2 = nullptr;
  TprDBText* LAddressPay = nullptr;
  TprLabel* EInnPay = nullptr;
  // Footer.
  TprLabel* LSumPropis = nullptr;
  TprLabel* lBoss = nullptr;
  TprLabel* lGlBuh = nullptr;
  TprLabel* LNote = nullptr;
  TprLabel* LDovPrikaz1 = nullptr;
  TprLabel* LDovPrikaz2 = nullptr;
  TprLabel* LIndPrep = nullptr;

  // The one line of a one-sheet invoice.
  TprLabel* LNom = nullptr;
  TprLabel* LNom1 = nullptr;
  TprLabel* LNom2 = nullptr;
  TprLabel* LNom3 = nullptr;
  TprLabel* LExtCode = nullptr;
  TprLabel* LExcise = nullptr;
  TprLabel* LTaxRate = nullptr;
  TprLabel* lBaseSum = nullptr;
  TprLabel* lTaxSum = nullptr;
  TprLabel* lAllSum = nullptr;

  // The rows from "СЧЕТ-ФАКТУРА №" to the currency; the INN labels are named InnName/PayInnName.
  int BuildHead(TPrintPanel* B, TDataSource* D, int Y, const char* InnName, const char* PayInnName);
  // Headings and numbers of the table.
  static int BuildColumnHeads(TPrintPanel* B, int Y);
  // One framed row: the service over four lines and its external code, the sums, the dashes.
  int BuildSingleLine(TPrintPanel* B, int Y);
  // "Всего к оплате" with the sums bound to D, the signatures and the note.
  int BuildFooter(TPrintPanel* B, TDataSource* D, int Y);

  // Fills of the rules both one-sheet forms and the full form share, from the title row T:
  // the payment-document line, seller, buyer and their INN/KPP, the date, head and chief
  // accountant, the empty sum in words.
  void FillSides(TPrintPanel* B, TDataSet* T, bool CollapseBuyer = true);
  void FillSigners(TDataSet* T);
  // The whole one-sheet invoice from the design: sides, empty shipper and consignee, the line,
  // date and signers.
  void FillInvoice(TPrintPanel* B, TDataSet* T);
  // The line's dashes, sums, rate ("без НДС" when untaxed), service name and external code.
  void FillSingleLine(TPrintPanel* B, TDataSet* T);
};

// "/ name /" of a trimmed name, or empty.
QString SignerText(const QString& Name);
// INN, then " / " and KPP when there is one.
QString InnKppText(const QString& Inn, const QString& Kpp);
// The invoice's date: quoted, or the blank form with this century.
QString InvoiceDateText(TDateTime Date);

}  // namespace amb::setl::sf

#pragma once
// Helpers the act forms share: laying labels out on a band, reading the act's row, putting the
// band back to its designed layout before each act and closing up empty lines.
#include "Currency.h"
#include "AmbDateTime.h"
#include "PrintPanel.h"

#include <QtCore/QString>

class TAmbQuery;
class TDataSet;
class TPrTitleForm;

namespace amb::bill::act {

// Pixel sizes of the forms' fonts at 96 dpi: 8, 10 and 12 points.
constexpr int kPx8 = 11;
constexpr int kPx10 = 13;
constexpr int kPx12 = 16;

// The columns of an act's two sides: the executor at the left, the client at the right.
constexpr int kActWidth = 729;
constexpr int kActLeft = 14;
constexpr int kActRight = 450;
constexpr int kActColW = 420;
constexpr int kActRightW = kActWidth - kActRight;
constexpr int kActRow = 13;

TprLabel* Label(QWidget* Band, int X, int Y, int W, int H, const QString& Text, const char* Name = nullptr,
                TAlignment Align = taLeftJustify, int PixelSize = kPx8, bool Bold = false, TAmbFrameTypes Frame = 0);
TprDBText* DBText(QWidget* Band, TDataSource* Source, const char* Field, int X, int Y, int W, int H);

QString Text(TDataSet* D, const char* Field);
QString Trimmed(TDataSet* D, const char* Field);
TDateTime Date(TDataSet* D, const char* Field);
Currency Money(TDataSet* D, const char* Field);
bool HasField(TDataSet* D, const char* Field);

// Every child back at its designed place, shown again where a collapse hid it, and the band at
// its designed height; the first call records the design.
void RestoreLayout(TPrintPanel* Band);
// Both labels of a pair empty (and one of them shown): hides them, and everything below the
// first moves up by its height.
void CollapsePair(TPrintPanel* Band, TprLabel* First, TprLabel* Second);
// Empties the labels and splits Text over them.
void Split(const QList<TprLabel*>& Labels, const QString& Text);
// Sum rounded to kopecks as "###0.##".
QString SumFigures(Currency Sum);
// " без НДС" for no tax, else " в том числе НДС " with the tax in figures and in words.
QString TaxClause(Currency Tax);
// An act's form started: its title read on the current database with all its results, its work
// query Work there too, on a portrait page.
void StartActForm(TPrTitleForm& Form, TAmbQuery& Work);
// The bold heading 'Наименование "Исполнителя"' over the executor's column at Y.
TprLabel* ExecutorHeading(QWidget* Band, int Y);
// Count rows of bold labels of both sides from Y on, named RecName and PayName with the row's
// number from 1; Y moves below them.
void SideRows(QWidget* Band, int& Y, QList<TprLabel*>& Rec, QList<TprLabel*>& Pay, int Count, const char* RecName,
              const char* PayName);
// The first two digits of this year and four blanks: the year of a blank date form.
QString BlankYearText();

}  // namespace amb::bill::act

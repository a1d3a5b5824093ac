/*
 * Colours grid rows by the state of their record: movements by FlgDir, cards by FlgExit. Each
 * style lists its looks in the constructor, and ItemIndexFor picks one by position, so the order
 * of the list matters. The two shared objects live from CreateAssetsGridStyles to
 * FreeAssetsGridStyles.
 */
#include "MfGridStyles.h"

#include "DataSet.h"

TMFMoveGridStyle* GridStyleMoves = nullptr;
TMFCardGridStyle* GridStyleCards = nullptr;

namespace {

int IntField(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet ? DataSet->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

TMFMoveGridStyle::TMFMoveGridStyle()
    : TCustomGridStyle(QStringLiteral("TMFMoveGridStyle"), {{QStringLiteral("Поступление"), clGreen, 0},
                                                            {QStringLiteral("Перемещение"), clWindowText, 0},
                                                            {QStringLiteral("Выбытие"), clMaroon, fsStrikeOut}}) {}

// FlgDir 1, 2 and 3 pick entries 0, 1 and 2; a missing or null field gives -1, which is no entry.
int TMFMoveGridStyle::ItemIndexFor(TDataSet* DataSet) { return IntField(DataSet, "FlgDir") - 1; }

TMFCardGridStyle::TMFCardGridStyle()
    : TCustomGridStyle(QStringLiteral("TMFCardGridStyle"), {{QStringLiteral("Учет не прекращен"), clWindowText, 0},
                                                            {QStringLiteral("Учет прекращен"), clMaroon, fsStrikeOut}}) {}

int TMFCardGridStyle::ItemIndexFor(TDataSet* DataSet) { return IntField(DataSet, "FlgExit") > 0 ? 1 : 0; }

void CreateAssetsGridStyles() {
  if (!GridStyleMoves) GridStyleMoves = new TMFMoveGridStyle;
  if (!GridStyleCards) GridStyleCards = new TMFCardGridStyle;
}

// Nulling the pointers lets the styles be created again later.
void FreeAssetsGridStyles() {
  delete GridStyleMoves;
  GridStyleMoves = nullptr;
  delete GridStyleCards;
  GridStyleCards = nullptr;
}

/*
 * Prints an object's device tree as a list of text lines under the object's name, address and
 * owner. PrintTree builds the form and sets its tree and flags; BeforePrint then reads the titles
 * and copies the tree's rows into the in-memory table Lines, which the detail band walks. Each row
 * becomes text only when its label prints. FillTreePrintLines and TreePrintLine take any table
 * with the same four fields, so other reports can share them.
 */
#include "RepTcoApr.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "GridEngApr.h"
#include "MTable.h"
#include "PreviewForm.h"

using namespace amb::bill::act;

namespace {

constexpr int kWidth = 700;
constexpr int kCapW = 130;
constexpr int kRow = 16;

// Initialising this constant installs the print hook, so the grid reaches the report through a
// function pointer.
const bool kRegistered = [] {
  TgridEngApr::PrintTree = [](TgridEngApr* Tree, bool All) { TRepTcoApr::PrintTree(Tree, All); };
  return true;
}();

}  // namespace

QString TreePrintLine(TMTable* Lines) {
  TEngAprPrintRow row;
  // The inverse of FillTreePrintLines: the fields must match those written there, with Expanded
  // kept as 0 or 1.
  row.Count = Lines->FieldByName(QStringLiteral("Count"))->AsInteger();
  row.Expanded = Lines->FieldByName(QStringLiteral("Expanded"))->AsInteger() != 0;
  row.Level = Lines->FieldByName(QStringLiteral("Level"))->AsInteger();
  row.Name = Lines->FieldByName(QStringLiteral("Name"))->AsString();
  return EngAprPrintLine(row);
}

TRepTcoApr::TRepTcoApr() : Lines(std::make_unique<TMTable>()), LinesDS(std::make_unique<TDataSource>(Lines.get())) {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  Title = QStringLiteral("Приборы по объекту");
  for (const char* f : {"Count", "Expanded", "Level"}) Lines->CreateField(QLatin1String(f), ftInteger);
  Lines->CreateField(QStringLiteral("Name"), ftString, 250);
  Lines->Open();
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) band->resize(kWidth, band->height());
  TitlePP->resize(kWidth, 0);
  TitlePP->hide();

  TPrintPanel* h = PageHeaderPP;
  int y = 0;
  // Each label member is set through its address. Three rows of 16 bring y to 48, so the band is
  // 56 high.
  for (auto [caption, label] : {std::pair{"Объект :", &LObjName}, std::pair{"Адрес объекта :", &LAddress},
                                std::pair{"Собственник :", &LOwner}}) {
    Label(h, 0, y, kCapW, kRow, QString::fromUtf8(caption), nullptr, taLeftJustify, kPx10, true);
    *label = Label(h, kCapW, y, kWidth - kCapW, kRow, QString(), nullptr, taLeftJustify, kPx10);
    y += kRow;
  }
  h->resize(kWidth, y + 8);

  DetailPP->SetQuery(Lines.get());
  LLine = Label(DetailPP, 0, 0, kWidth, kRow, QString(), "LLine", taLeftJustify, kPx10);
  LLine->OnBeforePrint = [this](TPrCustomLabel&) { LLine->SetCaption(TreePrintLine(Lines.get())); };
  DetailPP->resize(kWidth, kRow);
  PageFooterPP->resize(kWidth, 8);
  FooterPP->resize(kWidth, 0);
  FooterPP->hide();
}

// Lines is destroyed before the base class part that holds the band, so the band must let go of it
// first.
TRepTcoApr::~TRepTcoApr() { DetailPP->SetQuery(nullptr); }

void FillTreePrintLines(TMTable* Lines, const TgridEngApr* Tree, bool All, bool Loops) {
  Lines->DeleteAllRecords();
  if (Tree)
    for (const TEngAprPrintRow& r : Tree->PrintRows(All, Loops)) {
      Lines->Append();
      Lines->FieldByName(QStringLiteral("Count"))->SetAsInteger(r.Count);
      Lines->FieldByName(QStringLiteral("Expanded"))->SetAsInteger(r.Expanded ? 1 : 0);
      Lines->FieldByName(QStringLiteral("Level"))->SetAsInteger(r.Level);
      Lines->FieldByName(QStringLiteral("Name"))->SetAsString(r.Name);
      Lines->Post();
    }
  Lines->First();
}

void TRepTcoApr::FillLines() { FillTreePrintLines(Lines.get(), Tree, PrintAll, DescendLoops); }

void TRepTcoApr::BeforePrint() {
  // The titles are queried only when the object changes, while the lines are refilled for every
  // print because the tree may have been opened or closed since.
  if (Tree && Tree->ObjCode != LastObjCode) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    QString name, address, owner;
    ObjectTitle(&q, Tree->ObjCode, name, address, owner);
    LObjName->SetCaption(name);
    LAddress->SetCaption(address);
    LOwner->SetCaption(owner);
    LastObjCode = Tree->ObjCode;
  }
  FillLines();
}

bool TRepTcoApr::PrintTree(TgridEngApr* Tree, bool All) {
  if (!Tree) return false;
  auto form = std::make_unique<TRepTcoApr>();
  form->Tree = Tree;
  form->PrintAll = All;
  // Printing everything also descends into the loops; printing the tree as drawn does neither.
  form->DescendLoops = All;
  return TPrForm::RunPrintMode({}, PreviewPrinter()->PreviewMode, form.get());
}

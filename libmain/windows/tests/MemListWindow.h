#pragma once
// A list window over an in-memory table, for the tests of the list-window base.
#include "FormDataSet.h"
#include "MTable.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <initializer_list>
#include <utility>
#include <vector>

namespace wintest {

// A list window over an in-memory table (Code integer, Name string) with a command of every
// enabling group, and a print command whose menu holds two items.
class TMemList : public TFormDataSet {
  Q_OBJECT
public:
  explicit TMemList(QWidget* Parent = nullptr) : TFormDataSet(Parent) {
    Table.CreateField(QStringLiteral("Code"), ftInteger);
    Table.CreateField(QStringLiteral("Name"), ftString, 20);
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Code");
    Bar = new QToolBar(this);
    for (const auto& [name, tag] : std::initializer_list<std::pair<const char*, int>>{
             {"BtnAdd", 1001}, {"BtnChange", 2002}, {"BtnDelete", 2003}, {"BtnView", 2004}, {"BtnSelect", 2005},
             {"BtnFilter", 9009}, {"BtnRefresh", 9013}, {"BtnExport", 2014}, {"BtnExit", 0}}) {
      QAction* a = Bar->addAction(QString::fromLatin1(name));
      a->setObjectName(QString::fromLatin1(name));
      SetControlTag(a, tag);
    }
    PrintMenu = new QMenu(this);
    nPrintAll = PrintMenu->addAction(QStringLiteral("Печать всего"));
    SetControlTag(nPrintAll, 1006);
    nPrintRow = PrintMenu->addAction(QStringLiteral("Печать строки"));
    SetControlTag(nPrintRow, 2006);
    BtnPrint = Bar->addAction(QStringLiteral("Печать"));
    BtnPrint->setMenu(PrintMenu);
    SetControlTag(BtnPrint, 1006);
    CollectActions();
    SetRights(RecordActionSet());
  }
  ~TMemList() override { SetDataSet(nullptr); }
  QAction* Command(const char* Name) const { return findChild<QAction*>(QString::fromLatin1(Name)); }
  void Fill(const std::vector<std::pair<Variant, QString>>& Rows) {
    Table.Open();
    for (const auto& [code, name] : Rows) Table.AppendRecord({code, Variant(name)});
    Table.First();
  }
  int GetActionControlCount() override { return int(Bar->actions().size()); }
  QObject* GetActionControl(int Index) override { return Bar->actions().value(Index); }
  QObject* GetSelectButton() override { return Command("BtnSelect"); }
  void GetColumns(QStringList& List) override {
    TFormDataSet::GetColumns(List);
    List << QStringLiteral("Код;Code;6") << QStringLiteral(" ;Hidden;4") << QStringLiteral("Наименование;Name;20");
  }
  void FormShow() override {
    TFormDataSet::FormShow();
    if (!IsDataSetActive()) Table.Open();
  }
  TMTable Table;
  QToolBar* Bar;
  QMenu* PrintMenu;
  QAction *BtnPrint, *nPrintAll, *nPrintRow;
};

}  // namespace wintest

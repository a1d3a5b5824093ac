#include "EditSqlStrings.h"

#include "AmbFormIni.h"
#include "SqlTStrings.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

QString LineCaption(TSqlTStrings* List, int I, bool WithInt) {
  QString name = List->Names(I);
  if (WithInt) {
    if (List->IntAt(I) == 0) name += QStringLiteral(" (Нет)");
    else if (List->IntAt(I) == 1) name += QStringLiteral(" (Да)");
  }
  return name;
}

}  // namespace

// ---- TSqlStrEditGrid ----

TSqlStrEditGrid::TSqlStrEditGrid(QWidget* Parent) : QTableWidget(0, 2, Parent) {
  setObjectName(QStringLiteral("Grid"));
  setHorizontalHeaderLabels({QStringLiteral(" Параметр "), QStringLiteral(" Значение")});
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(17);
  horizontalHeader()->setDefaultSectionSize(200);
  horizontalHeader()->setStretchLastSection(false);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  UpdateEditing();
}

void TSqlStrEditGrid::SetEditable(bool Value) {
  FEditable = Value;
  UpdateEditing();
}

bool TSqlStrEditGrid::CanEdit() const { return FEditable && FHasLines; }

void TSqlStrEditGrid::UpdateEditing() {
  setEditTriggers(CanEdit() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
}

void TSqlStrEditGrid::Fill(TSqlTStrings* List) {
  auto* ints = dynamic_cast<TSqlStrAndInt*>(List);
  const int count = List ? List->Count() : 0;
  FHasLines = count > 0;
  setRowCount(std::max(count, 1));
  auto cell = [](const QString& Text, bool ReadOnly) {
    auto* item = new QTableWidgetItem(Text);
    if (ReadOnly) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
  };
  if (count == 0) {
    setItem(0, 0, cell(QString(), true));
    setItem(0, 1, cell(QString(), true));
  }
  for (int i = 0; i < count; ++i) {
    setItem(i, 0, cell(LineCaption(List, i, ints != nullptr), true));
    // Lines of one name share one value on screen: the first line's.
    const QString value = ints ? ints->ValueOf(List->Names(i), List->IntAt(i)) : List->Values(List->Names(i));
    setItem(i, 1, cell(value, false));
  }
  UpdateEditing();
}

bool TSqlStrEditGrid::Store(TSqlTStrings* List) {
  if (!List) return false;
  // An edit still open in a cell counts as entered.
  if (state() == QAbstractItemView::EditingState)
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
  for (int i = 0; i < List->Count() && i < rowCount(); ++i) {
    const QTableWidgetItem* it = item(i, 1);
    List->SetValueAt(i, it ? it->text() : QString());
  }
  return List->Save();
}

void TSqlStrEditGrid::resizeEvent(QResizeEvent* Event) {
  QTableWidget::resizeEvent(Event);
  FitColumns();
}

void TSqlStrEditGrid::FitColumns() {
  if (columnCount() < 2) return;
  const int half = viewport()->width() / 2;
  setColumnWidth(0, half);
  setColumnWidth(1, half - 1);
}

// ---- TSqlStrEditForm ----

TSqlStrEditForm::TSqlStrEditForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("SqlStrEditForm"));
  resize(520, 360);
}

// ---- the editor ----

TEditForm* MakeSqlStrEditor(const TFormClass& WindowClass, TSqlTStrings* List, const QString& Caption, bool Editable,
                            const QString& Key) {
  TAmbForm* made = WindowClass ? WindowClass.Create(nullptr) : new TSqlStrEditForm(nullptr);
  auto* form = qobject_cast<TEditForm*>(made);
  if (!form) {
    delete made;
    form = new TSqlStrEditForm(nullptr);
  }
  if (form->AmbFormIni1) form->AmbFormIni1->SetSubType(Key);
  auto* grid = new TSqlStrEditGrid(form->ClientArea());
  auto* layout = new QVBoxLayout(form->ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  if (auto* own = qobject_cast<TSqlStrEditForm*>(form)) own->Grid = grid;
  grid->SetEditable(Editable);
  grid->Fill(List);
  form->BtnOk->setVisible(grid->CanEdit());
  form->setWindowTitle(!Caption.isEmpty() ? Caption : List ? List->Section : QString());
  QWidget::setTabOrder(grid, form->BtnOk);
  grid->setFocus();
  return form;
}

TSqlStrEditGrid* SqlStrEditGridOf(QWidget* Window) { return Window ? Window->findChild<TSqlStrEditGrid*>() : nullptr; }

bool EditSqlStrings(const TFormClass& WindowClass, TSqlTStrings* List, const QString& Caption, bool Editable,
                    const QString& Key) {
  std::unique_ptr<TEditForm> form(MakeSqlStrEditor(WindowClass, List, Caption, Editable, Key));
  TSqlStrEditGrid* grid = SqlStrEditGridOf(form.get());
  if (form->ShowModal() != mrOk || !grid->CanEdit()) return false;
  return grid->Store(List);
}

/*
 * Runs a modal check list over an SQL query and turns its rows into printouts or text files.
 * SelectListFromSqlEx sets up a TSelLstForm, SetSelected parses the caller's keys and runs the
 * query, and FillList makes one tree row per record with the key kept in the item's data. While
 * the window is open the ticks in the tree hold the choice; Selected is rebuilt from them when the
 * list is refilled and when it closes with OK. The functions at the end work on a plain
 * QTreeWidget and know nothing of the form.
 */
#include "SelLstForm.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormIni.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "GridCustomDataSet.h"
#include "GridTemplate.h"
#include "GridTools.h"
#include "MTable.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>
#include <QtGui/QAction>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace SelListHooks {
// Empty until the print layer sets it. The form's constructor looks at it once to show or hide the
// command, so it has to be set before a form is made.
std::function<bool(TCustomGridPrintParms*)> EditPrintParms;
}

// Text, MatchCase and WholeWord go in as the dialog's starting values and are written back only
// after OK. A cancelled dialog therefore leaves the previous search as it was for F3.
std::function<bool(QWidget*, QString&, bool&, bool&)> TSelLstForm::AskFindText =
    [](QWidget* Parent, QString& Text, bool& MatchCase, bool& WholeWord) {
      // Searching runs down the list; the dialog offers no direction.
      QDialog dialog(Parent);
      dialog.setObjectName(QStringLiteral("FindDialog"));
      dialog.setWindowTitle(QStringLiteral("Поиск"));
      auto* layout = new QVBoxLayout(&dialog);
      auto* edit = new QLineEdit(Text, &dialog);
      auto* matchCase = new QCheckBox(QStringLiteral("С учетом регистра"), &dialog);
      auto* wholeWord = new QCheckBox(QStringLiteral("Только слово целиком"), &dialog);
      matchCase->setChecked(MatchCase);
      wholeWord->setChecked(WholeWord);
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
      QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
      QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
      for (QWidget* w : std::initializer_list<QWidget*>{edit, matchCase, wholeWord, buttons}) layout->addWidget(w);
      if (dialog.exec() != QDialog::Accepted) return false;
      Text = edit->text();
      MatchCase = matchCase->isChecked();
      WholeWord = wholeWord->isChecked();
      return true;
    };

// Cancelling gives an empty name, which SaveListViewToText takes as nothing to do. A name typed
// without an extension gets "txt".
std::function<QString(QWidget*)> ChooseListTextFile = [](QWidget* Parent) {
  QFileDialog dialog(Parent, QString(), QString(), QStringLiteral("Текстовые файлы (*.txt)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                : QString();
};

namespace {

// Holds the record's integer key on column 0, apart from the shown text, which GetItemText may
// change.
constexpr int kKeyRole = Qt::UserRole + 1;

// The old formatter's "%10s": right-aligned in ten characters, longer text as it is.
QString Format10(const QString& S) { return S.rightJustified(10, QLatin1Char(' ')); }

// A list window over a memory table of text columns, made to print a view.
class TListViewPrint : public TGridTools {
public:
  explicit TListViewPrint(QWidget* Parent) : TGridTools(Parent) {}
  // Table is a member and so is destroyed before the TGridTools base. The grid and the base let go
  // of it here, while it still exists.
  ~TListViewPrint() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  TMTable Table;
};

}  // namespace

TSelLstForm::TSelLstForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("SelLstForm"));
  setWindowTitle(QStringLiteral("Выбор"));
  BtnOk->setText(QStringLiteral("Выбрать"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(4, 0, 4, 4);
  MainMenu = new QMenuBar(ClientArea());
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  layout->setMenuBar(MainMenu);
  const auto menu = [this](const char* Name, const QString& Title) {
    QMenu* m = MainMenu->addMenu(Title);
    m->setObjectName(QLatin1String(Name));
    return m;
  };
  // Run is copied into the connection because the handler is called long after the constructor has
  // returned. With the form as context, the connection ends together with the form.
  const auto item = [this](QMenu* Menu, const char* Name, const QString& Text, std::function<void()> Run) {
    QAction* a = Menu->addAction(Text);
    a->setObjectName(QLatin1String(Name));
    connect(a, &QAction::triggered, this, [Run] { Run(); });
    return a;
  };
  nFind = menu("nFind", QStringLiteral("Поиск"));
  nFindOne = item(nFind, "nFindOne", QStringLiteral("Поиск ..."), [this] {
    if (AskFindText && AskFindText(this, FindText, FindMatchCase, FindWholeWord)) FindItem(true);
  });
  nFindOne->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
  nAgain = item(nFind, "nAgain", QStringLiteral("Повтор"), [this] { FindItem(false); });
  nAgain->setShortcut(QKeySequence(Qt::Key_F3));
  nAVKPrint = menu("nAVKPrint", QStringLiteral("Печать"));
  nPrintAll = item(nAVKPrint, "nPrintAll", QStringLiteral("Печать таблицы"),
                   [this] { PrintAllListItems(LView, GetPrintTitle(), PrintParms); });
  nPrintSelected = item(nAVKPrint, "nPrintSelected", QStringLiteral("Печать выделенного фрагмента"),
                        [this] { PrintCheckedListItems(LView, GetPrintTitle(), PrintParms); });
  nPrintParams = item(nAVKPrint, "nPrintParams", QStringLiteral("Параметры печати..."), [this] { nPrintParamsClick(); });
  // As in the list windows: the ticked ones print only when one is ticked.
  connect(nAVKPrint, &QMenu::aboutToShow, this, [this] {
    bool any = false;
    for (int i = 0; i < LView->topLevelItemCount() && !any; ++i) any = LView->topLevelItem(i)->checkState(0) == Qt::Checked;
    nPrintSelected->setEnabled(any);
  });
  nUtil = menu("nUtil", QStringLiteral("Утилиты"));
  nReset = item(nUtil, "nReset", QStringLiteral("Все сбросить"), [this] { nResetClick(); });
  nSet = item(nUtil, "nSet", QStringLiteral("Все установить"), [this] { nSetClick(); });
  nHide = item(nUtil, "nHide", QStringLiteral("Скрывать невыбранные"), [this] { nHideClick(); });
  nHide->setCheckable(true);
  nPrint = item(nUtil, "nPrint", QStringLiteral("Сброс в файл"), [this] { nPrintClick(); });
  // Nothing can be searched, printed or ticked before a query has run; FillList enables the menus
  // once there are rows.
  for (QMenu* m : {nFind, nAVKPrint, nUtil}) m->setEnabled(false);

  lWarn = new QLabel(QStringLiteral("Внимание!"), ClientArea());
  lWarn->setObjectName(QStringLiteral("lWarn"));
  lWarn->setAlignment(Qt::AlignCenter);
  lWarn->hide();
  layout->addWidget(lWarn);
  LView = new QTreeWidget(ClientArea());
  LView->setObjectName(QStringLiteral("LView"));
  LView->setHeaderLabels({QStringLiteral("Название")});
  LView->setRootIsDecorated(false);
  LView->setUniformRowHeights(true);
  LView->setSelectionBehavior(QAbstractItemView::SelectRows);
  LView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Far wider than the window, so that long names are reached by scrolling instead of being cut
  // off.
  LView->header()->resizeSection(0, 2000);
  layout->addWidget(LView, 1);

  // Created without an owner, so the destructor deletes it.
  Query = new TAmbQuery();
  Query->SetDatabaseName(CurrentDatabaseName());
  // The hook may supply its own kind of parameters; without it the plain class serves. The menu
  // handlers above read PrintParms only when they run, so setting it after them is fine.
  PrintParms = GridWindowHooks::CreatePrintParms ? GridWindowHooks::CreatePrintParms(this)
                                                 : new TCustomGridPrintParms(this);
  // The section is named after the object name set at the top of the constructor, giving
  // "PP_SelLstForm". nPrintParamsClick builds the name the same way, so a different object name
  // set later would save to a section that is not read here.
  if (PrintParms->SectionExists(QStringLiteral("PP_") + objectName()))
    PrintParms->Load(QStringLiteral("PP_") + objectName());
  nPrintParams->setVisible(bool(SelListHooks::EditPrintParms));
  resize(420, 460);
}

// The hide setting is written once, when the window goes, under the sub type in force at that
// moment; false is the default passed along with it.
TSelLstForm::~TSelLstForm() {
  if (TAmbIniFile* file = ShellUserSettingsFile())
    file->WriteBoolUnlessDefault(HideSection(), QStringLiteral("Hide"), HideUnchecked, false);
  delete Query;
}

// Shared by SetSubType, which reads the setting, and the destructor, which writes it. The
// underscore stays even when the sub type is empty.
QString TSelLstForm::HideSection() const { return ClassNameWithoutT(this) + QLatin1Char('_') + FSubType; }

QString TSelLstForm::GetPrintTitle() { return PrintParms->Title.isEmpty() ? windowTitle() : PrintParms->Title; }

// Reads the hide setting of the new sub type, so it has to come before SetSelected, whose FillList
// already obeys HideUnchecked. Without a settings file nothing is hidden.
void TSelLstForm::SetSubType(const QString& Value) {
  FSubType = Value;
  AmbFormIni1->SetSubType(Value);
  TAmbIniFile* file = ShellUserSettingsFile();
  HideUnchecked = file ? file->ReadBool(HideSection(), QStringLiteral("Hide"), false) : false;
  // setChecked does not emit triggered, so nHideClick does not run and flip the flag back.
  nHide->setChecked(HideUnchecked);
}

// Needs the SQL and Template in place, because it runs the query and fills the list at once.
void TSelLstForm::SetSelected(const QString& Text) {
  try {
    Selected.SetCommaText(Text);
  } catch (const std::exception&) {
    // Text that cannot be read as integer keys counts as no selection, and the list still opens.
    Selected.Clear();
  }
  LView->clear();
  // A derived window gets its turn after the old rows are gone and before the query runs. If the
  // query then fails, FillList is skipped and the list stays empty.
  BeforeFill();
  if (TryRunQuery(Query, true)) FillList(true);
}

// With AfterOpen the ticks come from Selected, as the caller gave them. Without it the open query
// is walked again, not run again, and the ticks come from the rows now shown.
void TSelLstForm::FillList(bool AfterOpen) {
  if (AfterOpen) {
    const bool rows = Query->Active() && !Query->IsEmpty();
    for (QMenu* m : {nFind, nUtil, nAVKPrint}) m->setEnabled(rows);
  } else {
    lWarn->hide();
    nFind->setEnabled(false);
    nUtil->setEnabled(true);
    // The user's ticks exist only in the tree, so they are gathered before clear() destroys the
    // items.
    Selected.Clear();
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
      if (LView->topLevelItem(i)->checkState(0) == Qt::Checked) Selected.Add(LView->topLevelItem(i)->data(0, kKeyRole).toInt());
    LView->clear();
    // With nothing ticked every record would be hidden, so the records are counted instead of
    // walked and the list stays empty under the warning.
    if (HideUnchecked && Selected.Count() == 0) {
      lWarn->setText(QStringLiteral("Внимание! Скрыто позиций: ") + QString::number(Query->RecordCount()));
      lWarn->show();
      return;
    }
  }
  if (!Query->Active()) return;
  TField* key = Query->FieldByName(Template.KeyField);
  TField* name = Query->FieldByName(Template.NameField);
  int hidden = 0;
  LView->setUpdatesEnabled(false);
  for (Query->First(); !Query->Eof(); Query->Next()) {
    const int k = key->AsInteger();
    const bool selected = Selected.IndexOf(k) >= 0;
    // With 10 records of which 3 are selected, 3 rows are added and hidden ends at 7, the number
    // shown in the warning.
    if (HideUnchecked && !selected) {
      ++hidden;
      continue;
    }
    // Passing LView as the parent appends the item to the tree, which then owns it.
    auto* it = new QTreeWidgetItem(LView, {GetItemText(k, name->AsString())});
    it->setData(0, kKeyRole, k);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
  }
  LView->setUpdatesEnabled(true);
  // Searching needs visible rows, not just records: a list whose records are all hidden leaves it
  // disabled.
  nFind->setEnabled(LView->topLevelItemCount() > 0);
  if (hidden > 0) {
    lWarn->setText(QStringLiteral("Внимание! Скрыто позиций: ") + QString::number(hidden));
    lWarn->show();
  }
}

// The search goes down to the last row and does not wrap round. A repeat starts below the current
// row, so a current row 4 (counted from 0) gives start 5; with no current row it begins at the
// top.
bool TSelLstForm::FindItem(bool FromStart) {
  int start = 0;
  if (!FromStart && LView->currentItem()) start = LView->indexOfTopLevelItem(LView->currentItem()) + 1;
  for (int i = start; i < LView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = LView->topLevelItem(i);
    // An empty search text matches no row and ends in the "not found" message.
    if (!FindText.isEmpty() && StrFind(it->text(0), FindText, 0, FindMatchCase, FindWholeWord) > 0) {
      LView->setCurrentItem(it);
      LView->scrollToItem(it);
      LView->setFocus();
      return true;
    }
  }
  ShowMessage(QStringLiteral("Искомая строка '") + FindText + QStringLiteral("' не найдена"));
  return false;
}

// Changes only the rows in the tree, so records hidden at the moment stay unticked.
void TSelLstForm::SetAllChecked(bool Checked) {
  for (int i = 0; i < LView->topLevelItemCount(); ++i)
    LView->topLevelItem(i)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

void TSelLstForm::nResetClick() { SetAllChecked(false); }

void TSelLstForm::nSetClick() { SetAllChecked(true); }

// Rebuilds the list around the current ticks: rows unticked since the last fill disappear when
// hiding is switched on, and all records return when it is switched off.
void TSelLstForm::nHideClick() {
  HideUnchecked = !HideUnchecked;
  nHide->setChecked(HideUnchecked);
  FillList(false);
}

void TSelLstForm::nPrintParamsClick() {
  if (SelListHooks::EditPrintParms && SelListHooks::EditPrintParms(PrintParms))
    PrintParms->Save(QStringLiteral("PP_") + objectName());
}

// While unticked rows are hidden, the dump leaves out the marks and their heading.
void TSelLstForm::nPrintClick() { SaveListViewToText(LView, !HideUnchecked, windowTitle()); }

// Selected is rebuilt from the tree alone, so a key the caller passed but the query did not return
// is dropped from the answer.
void TSelLstForm::CollectSelection() {
  Selected.Clear();
  for (int i = 0; i < LView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = LView->topLevelItem(i);
    if (it->checkState(0) != Qt::Checked) continue;
    const int k = it->data(0, kKeyRole).toInt();
    Selected.Add(k);
    // OnCheck sees the query standing on the ticked record. It is called in list order, before any
    // sorting; a key that cannot be located misses the call but stays in the answer.
    if (OnCheck && Query->Locate(Template.KeyField, Variant(k), TLocateOptions(0))) OnCheck(*Query);
  }
  if (SortResult) Selected.Sort();
  SelectedText = Selected.GetCommaText();
}

// The base class may refuse to close, so it is asked first. Any result other than mrOk leaves
// SelectedText alone and calls no OnCheck.
void TSelLstForm::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk) CollectSelection();
}

bool SelectListFromSqlEx(bool CanSave, const TLstTempl& Template, QString& Selected, bool SortResult,
                         const std::function<void(TAmbQuery&)>& OnCheck, const QStringList& SqlLines,
                         const QString& Caption) {
  TSelLstForm form(TAmbApplication::MainForm());
  // The empty sub type makes the lists opened through here share one hide setting, whatever their
  // caption. Template and the SQL must also be set before SetSelected below.
  form.SetSubType(QString());
  form.Template = Template;
  form.setWindowTitle(Caption);
  form.OnCheck = OnCheck;
  form.SortResult = SortResult;
  form.Query->SQL().Assign(SqlLines);
  form.BtnOk->setVisible(CanSave);
  form.SetSelected(Selected);
  // On any other answer the caller's Selected keeps its old text.
  if (form.ShowModal() != mrOk) return false;
  Selected = form.SelectedText;
  return true;
}

bool SelectListFromSql(bool CanSave, const TLstTempl& Template, QString& Selected,
                       const std::function<void(TAmbQuery&)>& OnCheck, const QStringList& SqlLines,
                       const QString& Caption) {
  return SelectListFromSqlEx(CanSave, Template, Selected, true, OnCheck, SqlLines, Caption);
}

// ---- printing and text dumps of check-list views ----

void PrintListView(QTreeWidget* View, bool OnlyChecked, const QString& Title, TCustomGridPrintParms* PrintParms) {
  // Without the print layer's hook there is nothing to print with, and the call does nothing.
  if (!View || !GridWindowHooks::PrintGrid) return;
  // The window is never shown here; it only carries the grid to the hook. It lives on the stack,
  // so the hook must be done with it when it returns.
  TListViewPrint window(TAmbApplication::MainForm());
  window.setWindowTitle(Title);
  window.Grid->setFont(View->font());
  const int columns = View->columnCount();
  // The fields have to exist before the table is opened. They are named f0, f1 and so on, and the
  // view's headings become their labels.
  for (int c = 0; c < columns; ++c) {
    TField* f = window.Table.CreateField(QStringLiteral("f") + QString::number(c), ftString, 255);
    f->SetDisplayLabel(View->headerItem()->text(c));
  }
  window.SetDataSet(&window.Table);
  window.SetActions(TActionSet());
  window.Table.Open();
  for (int i = 0; i < View->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = View->topLevelItem(i);
    if (OnlyChecked && it->checkState(0) != Qt::Checked) continue;
    std::vector<Variant> row;
    for (int c = 0; c < columns; ++c) row.push_back(Variant(it->text(c)));
    window.Table.AppendRecord(row);
  }
  // Appending leaves the table on its last record, so it goes back to the first before printing.
  window.Table.First();
  for (int c = 0; c < columns; ++c) window.Grid->setColumnWidth(c, View->columnWidth(c));
  if (window.PrintParms && PrintParms) window.PrintParms->Title = PrintParms->Title;
  GridWindowHooks::PrintGrid(&window, TGridPrintRequest{1, false, Title});
}

void PrintAllListItems(QTreeWidget* View, const QString& Title, TCustomGridPrintParms* PrintParms) {
  PrintListView(View, false, Title, PrintParms);
}

void PrintCheckedListItems(QTreeWidget* View, const QString& Title, TCustomGridPrintParms* PrintParms) {
  if (!View || View->columnCount() == 0 || View->topLevelItemCount() == 0) return;
  bool any = false;
  for (int i = 0; i < View->topLevelItemCount() && !any; ++i) any = View->topLevelItem(i)->checkState(0) == Qt::Checked;
  if (any) PrintListView(View, true, Title, PrintParms);
}

QStringList ListViewTextLines(QTreeWidget* View, bool WithMarks, const QString& Title) {
  QStringList lines{Format10(Title), QString(),
                    WithMarks ? QStringLiteral("Выбран Название") : QStringLiteral("Название"), QString()};
  for (int i = 0; i < View->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = View->topLevelItem(i);
    // Format10 pads the whole line, mark included. Without marks "Касса" (5 characters) gets 5
    // leading spaces; with marks the 7 characters in front make it 12 long, so it stays as it is.
    if (WithMarks)
      lines << Format10((it->checkState(0) == Qt::Checked ? QStringLiteral("  да  ") : QString(6, QLatin1Char(' '))) +
                        QLatin1Char(' ') + it->text(0));
    else
      lines << Format10(it->text(0));
  }
  return lines;
}

void SaveListViewToText(QTreeWidget* View, bool WithMarks, const QString& Title) {
  if (!View || View->topLevelItemCount() == 0) return;
  const QString name = ChooseListTextFile ? ChooseListTextFile(View->window()) : QString();
  if (name.isEmpty()) return;
  // QSaveFile writes to a temporary file and replaces the chosen one only in commit(), so a failed
  // write leaves an existing file intact.
  QSaveFile file(name);
  const QByteArray bytes = TTextCodec::Win1251().Encode(ListViewTextLines(View, WithMarks, Title).join(QStringLiteral("\r\n")) +
                                                       QStringLiteral("\r\n"));
  // A short write counts as a failure just like a failed open or commit, and the caller gets an
  // EAmbError.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла ") + name + QStringLiteral(": ") + file.errorString());
}

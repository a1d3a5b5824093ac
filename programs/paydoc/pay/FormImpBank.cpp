/*
 * Loads a workbook, shows one of its sheets and hands that sheet with a column map to ImportBanks.
 * OpenFile fills bxBooks with the sheet names, and OpenSheet copies the chosen sheet into FSheet,
 * mirrors it in gExcel and rebuilds the combos that ColumnMap reads. RunImport works from FSheet
 * and the combos, so gExcel is a view only and FRec carries none of the input. The import is
 * started from ValidateRecord, once the base class has accepted the form. A book must be open and
 * its sheet must have columns before a run does anything.
 */
#include "FormImpBank.h"

#include "AmbError.h"
#include "AmbPageControl.h"
#include "FormImpSed.h"
#include "Prompter.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Section under which the folder of the last opened file is kept between sessions; the constructor
// reads it and OpenFile writes it.
const QString kSection = QStringLiteral("ImpComp");

}  // namespace

TFormImpBank::TFormImpBank(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormImpBank"));
  WritesRecord = false;
  // The caption as the installations have always shown it: Cyrillic letters and a Latin "l".
  DesignCaption = QStringLiteral("Импорт из Excel");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("ImpBank"));
  FRec.DeclareFields(QStringList{QStringLiteral("ID INTEGER")});

  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(body);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Исходный файл"), body));
  eFileName = NewSedFileEdit(body, QStringLiteral("eFileName"), &eFileNameButton);
  top->addWidget(eFileName, 1);
  v->addLayout(top);

  Pages = new TAmbPageControl(body);
  Pages->setObjectName(QStringLiteral("Pages"));
  QWidget* p1 = Pages->AddPage(QStringLiteral("Настройки"), QStringLiteral("TabSettings"));
  auto* h1 = new QHBoxLayout(p1);
  auto* map = new QGroupBox(QStringLiteral("Соответствие колонок"), p1);
  auto* mv = new QVBoxLayout(map);
  // One row per entry of BankImportColumns. ColumnMap reads rows 0, 1 and 2 by number, so the
  // order of that list and the assignments there have to change together.
  gColumnList = new QTableWidget(int(BankImportColumns().size()), 2, map);
  gColumnList->setObjectName(QStringLiteral("gColumnList"));
  gColumnList->setHorizontalHeaderLabels({QStringLiteral("Внутренее наименование"), QStringLiteral("Наименование колонки")});
  gColumnList->verticalHeader()->hide();
  gColumnList->horizontalHeader()->setStretchLastSection(true);
  gColumnList->setColumnWidth(0, 190);
  for (int i = 0; i < BankImportColumns().size(); ++i) {
    auto* item = new QTableWidgetItem(QString::fromUtf8(BankImportColumns()[i].Label));
    // Enabled without the selectable and editable flags: the label column can be neither picked
    // nor typed over.
    item->setFlags(Qt::ItemIsEnabled);
    gColumnList->setItem(i, 0, item);
    auto* combo = new QComboBox(gColumnList);
    combo->setObjectName(QStringLiteral("exColumnName") + QString::number(i));
    // The table takes ownership of the combo. OpenSheet and ColumnMap get it back through
    // cellWidget, so column 1 must hold a QComboBox in every row.
    gColumnList->setCellWidget(i, 1, combo);
  }
  mv->addWidget(gColumnList);
  h1->addWidget(map, 2);
  auto* books = new QGroupBox(QStringLiteral("Доступные листы"), p1);
  auto* bv = new QVBoxLayout(books);
  bxBooks = new QComboBox(books);
  bxBooks->setObjectName(QStringLiteral("bxBooks"));
  bv->addWidget(bxBooks);
  bv->addStretch();
  h1->addWidget(books, 1);
  QWidget* p2 = Pages->AddPage(QStringLiteral("Содержимое файла"), QStringLiteral("TabContent"));
  auto* v2 = new QVBoxLayout(p2);
  gExcel = new QTableWidget(p2);
  gExcel->setObjectName(QStringLiteral("gExcel"));
  gExcel->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v2->addWidget(gExcel);
  QWidget* p3 = Pages->AddPage(QStringLiteral("Процесс выполнения"), QStringLiteral("TabProcess"));
  auto* v3 = new QVBoxLayout(p3);
  mProcess = new QPlainTextEdit(p3);
  mProcess->setObjectName(QStringLiteral("mProcess"));
  mProcess->setReadOnly(true);
  v3->addWidget(mProcess);
  v->addWidget(Pages, 1);
  AddControl(body, 1);

  connect(eFileNameButton, &QAction::triggered, this, [this] { eFileNameButtonClick(); });
  // Picking another sheet reloads everything through OpenSheet, which returns at once while no
  // book is open.
  connect(bxBooks, &QComboBox::currentIndexChanged, this, [this](int) { OpenSheet(); });
  Pages->setCurrentIndex(0);
  // The stored value is a folder and not a file, so the field starts with a place for the file
  // dialog to open in.
  eFileName->setText(ReadSedSetting(kSection, QStringLiteral("Path")));
  resize(640, 420);
}

TFormImpBank::~TFormImpBank() = default;

void TFormImpBank::Setup() { SetModeAndRecord(actChange, &FRec); }

void TFormImpBank::eFileNameButtonClick() {
  QString name;
  const QFileInfo current(eFileName->text().trimmed());
  // The field holds either the remembered folder or a full file name. With "C:/in" the dialog
  // starts in C:/in itself, and with "C:/in/a.xls" it starts in the parent, again C:/in.
  const QString start = current.isDir() ? current.absoluteFilePath() : current.absolutePath();
  if (!SelectFileName(name, QStringLiteral("Выбор файла импорта"), start, QStringLiteral("xls"),
                      QStringLiteral("Excel файлы (*.xls)|*.xls|Все *.*|*.*"), true))
    return;
  eFileName->setText(name);
  OpenFile(name);
}

void TFormImpBank::OpenFile(const QString& FileName) {
  // This test comes before anything is released, so a wrong name leaves the book that is already
  // open in use.
  if (!QFileInfo(FileName).isFile()) {
    ShowMessage(QStringLiteral("Файл ") + FileName + QStringLiteral(" не существует"));
    return;
  }
  // The old book and sheet go before the new one is tried. If Open throws, FBook stays null and
  // RunImport does nothing, so a failed open cannot lead to an import of the previous file.
  FBook.reset();
  FSheet = TBankSheet();
  auto book = std::make_unique<TBankWorkbook>();
  try {
    book->Open(FileName);
  } catch (const std::exception&) {
    ShowMessage(QStringLiteral("Ошибка соединения с файлом Excel"));
    return;
  }
  FBook = std::move(book);
  FFile = FileName;
  WriteSedSetting(kSection, QStringLiteral("Path"), QFileInfo(FileName).absolutePath(), QString());
  // Clearing and refilling the list would fire currentIndexChanged and load sheets halfway. The
  // signals stay blocked until the method ends, which is why OpenSheet is called by hand below.
  const QSignalBlocker block(bxBooks);
  bxBooks->clear();
  bxBooks->addItems(FBook->SheetNames());
  bxBooks->setCurrentIndex(bxBooks->count() > 0 ? 0 : -1);
  OpenSheet();
}

void TFormImpBank::OpenSheet() {
  if (!FBook || bxBooks->count() == 0) return;
  // The combo index serves as the sheet number, which holds because the items were added in the
  // order of SheetNames.
  FSheet = FBook->Sheet(bxBooks->currentIndex());
  // A sheet without columns is reported but still shown: the grid is emptied, the combos keep just
  // their blank entry, and RunImport refuses to start.
  if (FSheet.Columns.isEmpty()) ShowMessage(QStringLiteral("Ошибка определение листа Excel"));
  gExcel->clear();
  gExcel->setColumnCount(int(FSheet.Columns.size()));
  gExcel->setRowCount(int(FSheet.Rows.size()));
  // Has to follow clear(), which drops the header labels along with the cells.
  gExcel->setHorizontalHeaderLabels(FSheet.Columns);
  for (int r = 0; r < FSheet.Rows.size(); ++r)
    for (int c = 0; c < FSheet.Rows[r].size(); ++c) gExcel->setItem(r, c, new QTableWidgetItem(FSheet.Rows[r][c]));
  for (int i = 0; i < BankImportColumns().size(); ++i) {
    auto* combo = qobject_cast<QComboBox*>(gColumnList->cellWidget(i, 1));
    combo->clear();
    // The blank entry stands for "not mapped". It is current after the refill, and setCurrentText
    // on a list-only combo changes nothing when the text is not found, so a column without a match
    // stays blank. Choices made by hand for the previous sheet are lost here.
    combo->addItem(QString());
    combo->addItems(FSheet.Columns);
    combo->setCurrentText(DefaultBankColumn(QString::fromUtf8(BankImportColumns()[i].Label), FSheet.Columns));
  }
  gColumnList->setCurrentCell(0, 1);
}

TBankImportMap TFormImpBank::ColumnMap() const {
  TBankImportMap map;
  const auto at = [this](int Row) { return qobject_cast<QComboBox*>(gColumnList->cellWidget(Row, 1))->currentText(); };
  map.MFO = at(0);
  map.Name = at(1);
  map.Kabank = at(2);
  return map;
}

void TFormImpBank::AddLog(const QString& Text) {
  // At 14:03:09 the text "abc" becomes the line ">> 14.03.09 - abc".
  mProcess->appendPlainText(QStringLiteral(">> ") + QTime::currentTime().toString(QStringLiteral("hh.mm.ss")) + QStringLiteral(" - ") + Text);
}

void TFormImpBank::RunImport() {
  if (!FBook || FSheet.Columns.isEmpty()) return;
  // Index 2 is the third page added in the constructor, the one with the log.
  Pages->setCurrentIndex(2);
  AddLog(QStringLiteral("Начало импорта файла ") + FFile);
  const TBankImportResult res = ImportBanks(FSheet, ColumnMap(), [this](const QString& Text) { AddLog(Text); });
  if (!res.Ok) {
    AddLog(res.Error);
    ShowMessage(res.Error);
  }
  // Written after a failed run too: it marks the end of the run, and the error line above it tells
  // whether the run succeeded.
  AddLog(QStringLiteral("Окончание импорта"));
}

bool TFormImpBank::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  RunImport();
  // The window stays for the log and the next file.
  return false;
}

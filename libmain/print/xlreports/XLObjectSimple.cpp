/*
 * Builds a report from a stored Excel template and prints it, saves it to a named file or shows
 * it. The report name and Arm must be set before LoadTemplate, which finds the definition row and
 * puts its columns in the header record. BuildReport then turns the header's Template column into
 * a file in a temporary folder and hands its path to the report engine. Copy count and dialog
 * choice come from the settings store when the name is set. The free functions at the end map
 * numeric menu kinds to these steps and tell the caller whether a build is still to be run.
 */
#include "XLObjectSimple.h"

#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "DocumentViewer.h"
#include "OleContainer.h"
#include "PrintWorkbook.h"
#include "Prompter.h"
#include "RefClass.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "WaitCursor.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

// When set, it takes over all printing done through XLPrintWorkbook, and its result becomes the
// result of that call.
std::function<bool(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session)>
    XLPrintWorkbookHook;

bool XLPrintWorkbook(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session) {
  if (XLPrintWorkbookHook) return XLPrintWorkbookHook(Parent, FileName, Copies, Dialog, Session);
  return PrintWorkbook(Parent, FileName, Copies, Dialog, Session);
}

// When set, it stands in for the modal run of the settings form. It gets the form already filled
// and must answer QDialog::Accepted for the edits to be taken over.
std::function<int(TFormXLCfg& Form)> XLCfgExecHook;

namespace {
const QString kReports = QStringLiteral("Reports");
const QString kSimpleExcel = QStringLiteral("SimpleExcel");
}  // namespace

TXLObjectSimple::TXLObjectSimple(QObject* Owner)
    : TXLObject(Owner), FReport(new TXLReport(this)), FContainer(new TOleContainer(this)) {}

TXLObjectSimple::~TXLObjectSimple() = default;

// A name that differs only in case counts as the same, so Copies and DialogPrint keep their
// present values. An empty name is stored but leaves both as they were. For the name "Act" the
// keys are "Act_Copies" and "Act_DialogPrint".
void TXLObjectSimple::SetReportName(const QString& Name) {
  if (Name.compare(FName, Qt::CaseInsensitive) == 0) return;
  FName = Name;
  if (FName.isEmpty()) return;
  if (TAmbIniFile* store = ShellSettingsStore()) {
    Copies = store->ReadInteger(kReports, FName + QStringLiteral("_Copies"), 1);
    DialogPrint = store->ReadBool(kReports, FName + QStringLiteral("_DialogPrint"), false);
  } else {
    Copies = 1;
    DialogPrint = false;
  }
}

// Name is matched exactly, Arm without regard to case. Of several matching rows the one with the
// highest ID wins. Answers false when there is none, and the header code is then set to 0.
bool TXLObjectSimple::LoadTemplate() {
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("SELECT ID FROM XLReportHdr"), QStringLiteral("WHERE Name = :name AND upper(Arm) = upper(:arm)"),
                  QStringLiteral("ORDER BY ID DESC LIMIT 1")});
  q.SetParamValue(QStringLiteral("name"), Variant(FName));
  q.SetParamValue(QStringLiteral("arm"), Variant(Arm));
  RunQuery(&q, true);
  const int id = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  Hdr().ClearValues();
  // These three are filled before the row is read, so that with no stored row the header still
  // carries the name, Arm and comment of this report.
  Hdr().FieldByName(QStringLiteral("Name"))->SetAsString(FName);
  Hdr().FieldByName(QStringLiteral("Arm"))->SetAsString(Arm);
  Hdr().FieldByName(QStringLiteral("Comm"))->SetAsString(Comm);
  if (id) Hdr().ReadByKey(Variant(id));
  SetHdrCode(id);
  return id != 0;
}

bool TXLObjectSimple::EditPrintSettings() {
  TFormXLCfg form;
  form.ECopies->setText(QString::number(Copies));
  form.EDialogPrint->setChecked(DialogPrint);
  const int result = XLCfgExecHook ? XLCfgExecHook(form) : form.exec();
  if (result != QDialog::Accepted) return false;
  bool ok = false;
  const int n = form.ECopies->text().trimmed().toInt(&ok);
  // Text that is no number, or a number below 1, becomes one copy: "abc", "0" and "-2" all give 1,
  // while " 3 " gives 3.
  Copies = ok && n >= 1 ? n : 1;
  DialogPrint = form.EDialogPrint->isChecked();
  if (TAmbIniFile* store = ShellSettingsStore()) {
    store->WriteInteger(kReports, FName + QStringLiteral("_Copies"), Copies);
    store->WriteBool(kReports, FName + QStringLiteral("_DialogPrint"), DialogPrint);
  }
  return true;
}

// The default takes in every sheet. An override gets the sheet number counted from 1 and is asked
// only for visible sheets in the duplex modes.
bool TXLObjectSimple::IsSheetIncluded(int) { return true; }

void TXLObjectSimple::Execute(bool Print, bool Dialog) { BuildReport(false, QString(), Print, Dialog); }

// Spaces and both slashes become underscores, so "Act 1/2" gives "Act_1_2" and the name cannot
// point into another folder.
QString TXLObjectSimple::TemplateFileName(const QString& Name) {
  QString n = Name;
  n.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
  return n;
}

// Each build works in a folder of its own, removed at the end, so that runs never meet.
void TXLObjectSimple::BuildReport(bool Show, const QString& FileName, bool Print, bool Dialog) {
  TWaitCursor wait;
  QTemporaryDir work;
  if (!work.isValid()) throw EAmbError(QStringLiteral("Невозможно создать временный каталог"));
  // EAbort is caught ahead of the general handler so that it leaves the build without a message.
  try {
    QByteArray stream;
    if (TFldRec* f = Hdr().FindField(QStringLiteral("Template"))) {
      (void)f;
      if (ReportID) Hdr().ReadBlob(QStringLiteral("Template"), stream);
    }
    // Without stored template bytes the build starts from a new empty sheet.
    if (stream.isEmpty())
      FContainer->CreateObject(QStringLiteral("Excel.Sheet"));
    else
      FContainer->LoadFromStream(stream);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    ShowMessage(QStringLiteral("Ошибка при работе с Microsoft Excel\n") + QString::fromUtf8(e.what()));
  }
  QString ext = TOleContainer::ExtensionOf(FContainer->OleClassName());
  if (ext.isEmpty()) ext = QStringLiteral(".xlsx");
  QString templ = QDir(work.path()).filePath(TemplateFileName(FName.isEmpty() ? QStringLiteral("Report") : FName) + ext);
  FContainer->SaveAsDocument(templ);
  if (UseXlsx && ext == QLatin1String(".xls")) {
    // Cuts the four characters of ".xls" before the new extension is added: "Act.xls" becomes
    // "Act.xlsx". The template path must then follow the converted file, as the old one is
    // deleted.
    const QString xlsx = templ.left(templ.size() - 4) + QStringLiteral(".xlsx");
    XLConvertWorkbook(templ, xlsx);
    QFile::remove(templ);
    templ = xlsx;
  }
  FReport->XLSTemplate = templ;
  const int copies = std::max(1, Copies);

  if (Print) {
    const QString target = FileName.isEmpty() ? QDir(work.path()).filePath(QStringLiteral("Tmp.xlsx")) : FileName;
    QFile::remove(target);
    // Deletes the built workbook on every way out of the print branch, including a cancelled
    // choice or an exception. This also holds for a file name passed in by the caller.
    struct TRemove {
      QString File;
      ~TRemove() { QFile::remove(File); }
    } remove{target};
    FReport->BuildToFile(target);
    // With the dialog the whole workbook goes to the printer in one call; the duplex handling
    // below is not reached.
    if (Dialog) {
      XLPrintWorkbook(nullptr, target, copies, true);
      return;
    }
    TXLWorkbook book;
    book.LoadFromFile(target);
    const int sheets = book.SheetCount();
    // AskDuplex outranks Duplex: the first lets the user choose the order, the second alone means
    // fronts first, then backs.
    if ((AskDuplex || Duplex) && sheets > 0) {
      std::vector<int> list;  // indexes from 0
      for (int i = 0; i < sheets; ++i)
        if (book.SheetVisible(i) && IsSheetIncluded(i + 1)) list.push_back(i);
      bool frontsThenBacks = false;
      // With one or two sheets both orders come to the same thing, first sheet, turn, second
      // sheet, so nothing is asked and the sheet-by-sheet loop does the work.
      if (list.size() > 2) {
        if (AskDuplex) {
          TAmbIniFile* usr = ShellUserSettingsFile();
          // Index 0, also the default, is fronts then backs. The last choice is remembered per
          // report name in the user settings.
          int index = usr ? usr->ReadInteger(kSimpleExcel, FName, 0) : 0;
          if (!SelectIndex(QStringLiteral("Выбор режима печати"), QStringLiteral("Последовательность печати:"),
                           {QStringLiteral("Печать лицевых, потом обратных сторон"), QStringLiteral("Печать листов по порядку")},
                           false, index))
            return;
          if (usr) usr->WriteInteger(kSimpleExcel, FName, index);
          frontsThenBacks = index == 0;
        } else {
          frontsThenBacks = true;
        }
      }
      const QString part = QDir(work.path()).filePath(QStringLiteral("Part.xlsx"));
      // Prints the workbook with only the sheets that Show picks visible; false when none is.
      auto printSheets = [&](const std::function<bool(int Pos)>& ShowPos) {
        TXLWorkbook copy;
        copy.LoadFromFile(target);
        bool any = false;
        for (size_t k = 0; k < list.size(); ++k) {
          // ShowPos gets the position in the list, not the sheet index. With list {0, 2, 3},
          // position 1 stands for workbook sheet 2.
          const bool on = ShowPos(int(k));
          any = any || on;
          copy.SetSheetVisible(list[k], on);
        }
        if (!any) return;
        copy.SaveToFile(part);
        XLPrintWorkbook(nullptr, part, copies, false);
        QFile::remove(part);
      };
      if (!frontsThenBacks) {
        for (size_t k = 0; k < list.size(); ++k) {
          // Odd positions are back sides, so the user is asked to turn the paper before each.
          // Three sheets run as print, ask, print, print. Answering no ends the run, and the
          // remaining sheets are not printed.
          if (k % 2 == 1 && !AskYesNo(QStringLiteral("Перевернули печатный лист?"), QString(), true)) break;
          // Only this sheet of the list is printed.
          TXLWorkbook copy;
          copy.LoadFromFile(target);
          for (size_t j = 0; j < list.size(); ++j) copy.SetSheetVisible(list[j], j == k);
          // Sheets outside the list must be hidden too, or they would be printed along with each
          // single sheet.
          for (int i = 0; i < sheets; ++i)
            if (std::find(list.begin(), list.end(), i) == list.end()) copy.SetSheetVisible(i, false);
          copy.SaveToFile(part);
          XLPrintWorkbook(nullptr, part, copies, false);
          QFile::remove(part);
        }
      } else {
        // Of five listed sheets, positions 0, 2 and 4 are printed first, then 1 and 3 once the
        // user confirms that the stack was turned.
        printSheets([](int Pos) { return Pos % 2 == 0; });
        if (AskYesNo(QStringLiteral("Перевернули листы?"), QString(), true)) printSheets([](int Pos) { return Pos % 2 == 1; });
      }
      return;
    }
    XLPrintWorkbook(nullptr, target, copies, false);
    return;
  }
  // Show matters only with a file name; without one the report is always built and shown.
  if (!FileName.isEmpty()) {
    FReport->BuildToFile(FileName);
    if (Show) OpenWrittenDocument(FileName);
    return;
  }
  FReport->BuildAndShow();
}

TFormXLCfg::TFormXLCfg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormXLCfg"));
  setWindowTitle(QStringLiteral("Настройка печати"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  ECopies = new QLineEdit(this);
  ECopies->setObjectName(QStringLiteral("ECopies"));
  ECopies->setMinimumWidth(60);
  form->addRow(QStringLiteral("Кол-во копий"), ECopies);
  layout->addLayout(form);
  EDialogPrint = new QCheckBox(QStringLiteral("Вызывать настройку принтера перед печатью"), this);
  EDialogPrint->setObjectName(QStringLiteral("EDialogPrint"));
  layout->addWidget(EDialogPrint);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Answers true when Kind was a setup kind and is dealt with, even if the settings form was
// cancelled. EditTemplate gets 2 when a template exists and 1 when not.
bool RunXLSetupKind(TXLObjectSimple& Report, int Kind, bool HasTemplate) {
  if (Kind == 6) {
    Report.EditPrintSettings();
    return true;
  }
  if (Kind == 7) {
    Report.EditTemplate(HasTemplate ? 2 : 1);
    return true;
  }
  return false;
}

// Each action holds its own copy of Run, so the caller's function need not outlive this call.
// Parent is also the context of the connections: they end when it is destroyed, and it must not be
// null or the actions would do nothing.
QMenu* XLReportKindMenu(const QString& Title, QWidget* Parent, std::initializer_list<int> Kinds, const std::function<void(int Kind)>& Run,
                        const QString& ItemName) {
  static const QHash<int, QString> captions{{1, QStringLiteral("Печать")},           {2, QStringLiteral("Просмотр")},
                                            {3, QStringLiteral("Печать выбранных")}, {5, QStringLiteral("Печать всех")},
                                            {6, QStringLiteral("Настройка")},        {7, QStringLiteral("Редакция шаблона")}};
  auto* menu = new QMenu(Title, Parent);
  for (int kind : Kinds) {
    QAction* a = menu->addAction(captions.value(kind));
    a->setProperty("Kind", kind);
    if (!ItemName.isEmpty()) a->setObjectName(ItemName + QString::number(kind));
    QObject::connect(a, &QAction::triggered, Parent, [Run, kind] { Run(kind); });
  }
  return menu;
}

// True means that the caller should now build. Setup kinds are handled before the template check,
// so they work without a template. A kind outside Builds ends silently, and only a build kind
// without a template brings up the message.
bool StartXLReportKind(TXLObjectSimple& Report, int Kind, std::initializer_list<int> Builds) {
  const bool has = Report.LoadTemplate();
  if (RunXLSetupKind(Report, Kind, has)) return false;
  if (std::find(Builds.begin(), Builds.end(), Kind) == Builds.end()) return false;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return false;
  }
  return true;
}

/*
 * Runs the estimate calculation behind one reusable dialog and writes two windows-1251 text
 * listings: the calculator's messages and the calculation codes. The dialog owns both the
 * calculator and the message list, and gives the calculator the label, bar and panel on which it
 * reports. RunEstimateCalculation and CalculatorInstance reset the dialog through Prepare first,
 * so a run does not start with the messages of the one before. Both listings reach the disk
 * through WriteWin1251.
 */
#include "FormCalc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "Prompter.h"
#include "TextCodec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// A QPointer turns null when the window is destroyed, so CalcWindow then makes a new window
// instead of returning a dangling reference.
QPointer<TFormCalc> gWindow;

// Delphi-style text fields: padded to Width on the right (Left) or the left, cut at Cut.
QString Field(const QString& S, int Width, bool Left, int Cut = -1) {
  // Padding never cuts: a value longer than Width stays whole and widens its line unless Cut is
  // given. "12" with Width 4 and Left false becomes two spaces and 12.
  const QString t = Cut >= 0 ? S.left(Cut) : S;
  return Left ? t.leftJustified(Width, QLatin1Char(' ')) : t.rightJustified(Width, QLatin1Char(' '));
}

// Types other than 0, 6 and 7 give an empty string, which the listing pads to a blank column.
QString KindText(int NuType) {
  switch (NuType) {
    case 0: return QStringLiteral("Итог");
    case 6: return QStringLiteral("Налог");
    case 7: return QStringLiteral("Начисл.");
    default: return QString();
  }
}

// Throws EAmbError when the file cannot be created, written or renamed. The bytes go to
// FileName.tmp first, so an existing target is not touched until all of them are written.
void WriteWin1251(const QString& FileName, const QString& Text) {
  const QString temp = FileName + QStringLiteral(".tmp");
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EAmbError(QStringLiteral("Не удалось создать файл ") + FileName + QStringLiteral(": ") + f.errorString());
  const QByteArray bytes = TTextCodec::Win1251().Encode(Text);
  // Writes are buffered, so a full disk may show only in flush(); both results count.
  if (f.write(bytes) != bytes.size() || !f.flush()) {
    // The reason is read before close(), which resets the device's error text.
    const QString why = f.errorString();
    f.close();
    QFile::remove(temp);
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName + QStringLiteral(": ") + why);
  }
  f.close();
  // QFile::rename does not replace an existing file, so the old one has to go first.
  QFile::remove(FileName);
  if (!QFile::rename(temp, FileName)) {
    QFile::remove(temp);
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
  }
}

}  // namespace

TFormCalc::TFormCalc(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormCalc"));
  setWindowTitle(QStringLiteral("Расчет"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Рассчитывается:"), this));
  LabTabN = new QLabel(this);
  LabTabN->setObjectName(QStringLiteral("LabTabN"));
  LabDo = new QLabel(this);
  LabDo->setObjectName(QStringLiteral("LabDo"));
  top->addWidget(LabTabN);
  top->addWidget(LabDo, 1);
  v->addLayout(top);
  PrBar = new QProgressBar(this);
  PrBar->setObjectName(QStringLiteral("PrBar"));
  v->addWidget(PrBar);
  v->addWidget(new QLabel(QStringLiteral("   Сообщения  "), this));
  RList = new QPlainTextEdit(this);
  RList->setObjectName(QStringLiteral("RList"));
  RList->setReadOnly(true);
  RList->setMinimumSize(420, 200);
  v->addWidget(RList, 1);
  auto* buttons = new QHBoxLayout;
  BtnSave = new QPushButton(QStringLiteral("Сохранить"), this);
  BtnSave->setObjectName(QStringLiteral("BtnSave"));
  BtnSave->setToolTip(QStringLiteral("Сохранить сообщения на диск"));
  BtnCancel = new QPushButton(QStringLiteral("Закрыть"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnSave);
  buttons->addStretch(1);
  buttons->addWidget(BtnCancel);
  buttons->addStretch(1);
  v->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  PanelAll = new QLabel(this);
  PanelDone = new QLabel(this);
  StatusBar->addWidget(PanelAll);
  StatusBar->addWidget(PanelDone, 1);
  v->addWidget(StatusBar);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnSave, &QPushButton::clicked, this, [this] { SaveMessages(); });
  // The calculator keeps pointers to widgets of this dialog, so they have to exist by now. Prepare
  // comes last because it clears widgets made above.
  FCalc.StageLabel = LabDo;
  FCalc.ProgressBar = PrBar;
  FCalc.StatusPanel = PanelDone;
  FCalc.SetMessages(&FMessages);
  Prepare();
}

// FMessages is declared after FCalc and is therefore destroyed before it, so the calculator has to
// let go of the list here.
TFormCalc::~TFormCalc() { FCalc.SetMessages(nullptr); }

void TFormCalc::Prepare() {
  LabTabN->clear();
  LabDo->clear();
  PrBar->setValue(0);
  FMessages.clear();
  RList->clear();
  PanelAll->setText(QStringLiteral("Всего: 1"));
  PanelDone->setText(QStringLiteral("Рассчитано: 0"));
  // The message list is one for the program: this window's while it prepares a calculation.
  FCalc.SetMessages(&FMessages);
}

// Copies the list as it stands; messages added later need another call.
void TFormCalc::ShowMessages() { RList->setPlainText(FMessages.join(QLatin1Char('\n'))); }

void TFormCalc::SaveMessages() {
  QString name;
  if (!SelectFileName(name, QStringLiteral("Сохранение листинга расчета"), QString(), QStringLiteral("*.txt"),
                      QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"), false))
    return;
  // The join puts breaks between messages, so the last line gets its own.
  WriteWin1251(name, FMessages.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TFormCalc& CalcWindow() {
  if (!gWindow) gWindow = new TFormCalc(nullptr);
  return *gWindow;
}

// For callers that run the calculator themselves: the window is reset but not shown.
TSmCalculator& CalculatorInstance() {
  TFormCalc& w = CalcWindow();
  w.Prepare();
  return w.Calculator();
}

int RunEstimateCalculation(int HdrKey, int CntKey) {
  TFormCalc& w = CalcWindow();
  w.Prepare();
  const int n = w.Calculator().Calculate(HdrKey, CntKey);
  // The window opens after the calculation and blocks until it is closed; a run without messages
  // shows nothing. The caller gets the result of Calculate either way.
  if (!w.Messages().isEmpty()) {
    w.ShowMessages();
    w.exec();
  }
  return n;
}

QString CalcCodeListingText(const QString& DatabaseName) {
  TAmbQuery bits;
  bits.SetDatabaseName(DatabaseName);
  RunQueryLines(&bits, true, {QStringLiteral("SELECT BitNum,Name FROM SmPrz ORDER BY BitNum")});
  // The attribute names are read into memory once, because the mask of each code is matched
  // against the whole list.
  std::vector<std::pair<int, QString>> names;
  for (bits.First(); !bits.Eof(); bits.Next()) names.emplace_back(bits.Fields(0)->AsInteger(), bits.Fields(1)->AsString());
  bits.Close();
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Code,Descr,Name,NuType,Prz,Operation,Argument,Body"), QStringLiteral("FROM SmNu"), QStringLiteral("ORDER BY Code")});
  const QString head = Field(QStringLiteral("Код"), 4, false) + QLatin1Char(' ') + Field(QStringLiteral("Наименование"), 50, true) +
                       QLatin1Char(' ') + Field(QStringLiteral("Тип"), 7, true) + QStringLiteral(" Опер ") + Field(QStringLiteral("Арг"), 5, false);
  const QString rule(head.size(), QLatin1Char('-'));
  const QString sep = QStringLiteral("--------");
  QStringList out;
  for (q.First(); !q.Eof(); q.Next()) {
    const int prz = q.FieldByName(QStringLiteral("Prz"))->AsInteger();
    out << head << rule;
    // Two decimals with a decimal comma: 12.5 becomes 12,50.
    const QString arg = QString::number(q.FieldByName(QStringLiteral("Argument"))->AsFloat(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    out << Field(QString::number(q.FieldByName(QStringLiteral("Code"))->AsInteger()), 4, false) + QLatin1Char(' ') +
               Field(q.FieldByName(QStringLiteral("Name"))->AsString(), 50, true, 50) + QLatin1Char(' ') +
               Field(KindText(q.FieldByName(QStringLiteral("NuType"))->AsInteger()), 7, true) + QStringLiteral("   ") +
               Field(q.FieldByName(QStringLiteral("Operation"))->AsString(), 1, true) + QStringLiteral("   ") + Field(arg, 5, false);
    if (const QString d = q.FieldByName(QStringLiteral("Descr"))->AsString().trimmed(); !d.isEmpty())
      out << QStringLiteral("Описание: ") + d << sep;
    if (prz != 0) {
      QStringList set;
      // Prz is a bit mask: 5 lists the names with BitNum 0 and 2. The unsigned cast lets bit 31 of
      // a negative value be tested, and a BitNum outside 0..31 is skipped because shifting by it
      // is undefined.
      for (const auto& [bit, name] : names)
        if (bit >= 0 && bit < 32 && (static_cast<quint32>(prz) & (1u << bit))) set << name;
      out << QStringLiteral("Признаки: ") + set.join(QStringLiteral(", ")) << sep;
    }
    const QString body = q.FieldByName(QStringLiteral("Body"))->AsString();
    if (!body.trimmed().isEmpty()) {
      out << QStringLiteral("Формула:") << sep;
      // The two-character break stands first in the pattern so that it counts as one break and
      // adds no blank line. The final join then gives the formula uniform line ends.
      out << body.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
      out << rule;
    }
  }
  q.Close();
  // With no codes the text is empty rather than a lone line break.
  return out.isEmpty() ? QString() : out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void SaveCalcCodeListing() {
  QString name;
  // A save dialog: the listing is a new file (an open dialog would want one that exists).
  if (!SelectFileName(name, QStringLiteral("Листинг расчетных кодов"), QString(), QStringLiteral("*.txt"),
                      QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"), false))
    return;
  // The text is built before the file is opened, so a failed query leaves the chosen file alone.
  WriteWin1251(name, CalcCodeListingText(CurrentDatabaseName()));
  ShowMessage(QStringLiteral("Операция выполнена успешно!"));
}

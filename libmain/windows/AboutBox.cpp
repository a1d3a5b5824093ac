#include "AboutBox.h"

#include "AmbApplication.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "SqlUtils.h"
#include "AmbVersion.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "GridCustomDataSet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QString AboutSupportMail;

namespace {

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Text = QString()) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

}  // namespace

bool ParseMemInfo(const QByteArray& Text, qint64& TotalKb, int& LoadPercent) {
  qint64 total = -1, available = -1;
  for (const QByteArray& line : Text.split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    if (parts[0] == "MemTotal:") total = parts[1].toLongLong();
    else if (parts[0] == "MemAvailable:") available = parts[1].toLongLong();
  }
  if (total <= 0 || available < 0) return false;
  TotalKb = total;
  LoadPercent = int((total - std::min(available, total)) * 100 / total);
  return true;
}

QStringList BreakNameLines(const QString& Name, const QFontMetrics& Metrics, int Width) {
  static const QString kBreaks = QStringLiteral(" -/.,\\:;?!~&*=+)");
  QStringList lines;
  QString rest = Name;
  while (!rest.isEmpty() && Metrics.horizontalAdvance(rest) > Width) {
    // The longest head that fits.
    int fit = 0;
    while (fit < rest.size() && Metrics.horizontalAdvance(rest.left(fit + 1)) <= Width) ++fit;
    int cut = -1;
    for (int i = fit - 1; i >= 0; --i)
      if (kBreaks.contains(rest.at(i))) {
        cut = i + 1;
        break;
      }
    if (cut <= 0) cut = std::max(1, fit - 1);
    lines << rest.left(cut).trimmed();
    rest = rest.mid(cut).trimmed();
  }
  if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
  return lines;
}

TAboutBox::TAboutBox(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("О программе ..."));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* top = new QHBoxLayout;
  Image = MakeLabel(this, "Image");
  Image->setPixmap(QApplication::windowIcon().pixmap(48, 48));
  lName = MakeLabel(this, "lName");
  lName->setAlignment(Qt::AlignCenter);
  lName->setMinimumWidth(300);
  QFont big = lName->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lName->setFont(big);
  lName->installEventFilter(this);
  top->addWidget(Image, 0, Qt::AlignTop);
  top->addWidget(lName, 1);
  layout->addLayout(top);

  pInfo = new QWidget(this);
  pInfo->setObjectName(QStringLiteral("pInfo"));
  auto* info = new QFormLayout(pInfo);
  lVersion = MakeLabel(pInfo, "lVersion");
  lCopyright = MakeLabel(pInfo, "lCopyright");
  lComments = MakeLabel(pInfo, "lComments");
  lComments->setWordWrap(true);
  info->addRow(lVersion);
  info->addRow(lCopyright);
  info->addRow(lComments);
  lMem = MakeLabel(pInfo, "lMem", QStringLiteral("Физическая память, доступная системе:"));
  lPhysMem = MakeLabel(pInfo, "lPhysMem");
  lUse = MakeLabel(pInfo, "lUse", QStringLiteral("Использование системных ресурсов:"));
  lUsePerc = MakeLabel(pInfo, "lUsePerc");
  info->addRow(lMem, lPhysMem);
  info->addRow(lUse, lUsePerc);
  lMail = MakeLabel(pInfo, "lMail");
  info->addRow(lMail);
  LId = MakeLabel(pInfo, "LId");
  LId->hide();
  info->addRow(LId);
  layout->addWidget(pInfo);

  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  SetButtonModalResult(BtnOk, mrOk);
  layout->addWidget(BtnOk, 0, Qt::AlignHCenter);
}

void TAboutBox::showEvent(QShowEvent* Event) {
  FormShow();
  TAmbForm::showEvent(Event);
}

void TAboutBox::FormShow() {
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  qint64 total = 0;
  int load = 0;
  if (meminfo.open(QIODevice::ReadOnly) && ParseMemInfo(meminfo.readAll(), total, load)) {
    lPhysMem->setText(QLocale(QLocale::Russian, QLocale::Russia).toString(total) + QStringLiteral(" KB"));
    lUsePerc->setText(QString::number(load) + QLatin1Char('%'));
  }
  QString name, version, copyright, comments;
  if (TCustomArm* arm = CurrentArm()) {
    version = arm->VersionText;
    copyright = arm->Copyright;
    comments = arm->Comments;
    name = arm->ProductName;
    if (name.isEmpty()) name = arm->GetTitle();
  } else {
    version = GetVersionText(true);
    copyright = GetCopyright();
    comments = GetComments();
    name = GetProductName();
  }
  if (name.isEmpty() && TAmbApplication::MainForm()) name = TAmbApplication::MainForm()->windowTitle();
  if (name.isEmpty()) name = QCoreApplication::applicationName();
  lName->setText(BreakNameLines(name, QFontMetrics(lName->font()), lName->minimumWidth()).join(QLatin1Char('\n')));
  if (!version.isEmpty()) lVersion->setText(version);
  if (!copyright.isEmpty()) lCopyright->setText(copyright);
  lComments->setText(comments);
  lComments->setVisible(!comments.isEmpty());
  lVersion->setVisible(!lVersion->text().isEmpty());
  lCopyright->setVisible(!lCopyright->text().isEmpty());
  if (CurrentArm()) lName->setCursor(Qt::PointingHandCursor);
  // The workstation's registration in the settings table; a failing query is not swallowed.
  if (TAmbSqlIniFile* store = SettingsStore(); store && store->IsAttached() && store->FileId() != 0) {
    TAmbQuery q;
    q.SetDatabaseName(store->DatabaseName());
    q.SQL().SetText(QStringLiteral("SELECT Section FROM AmbSqlIniFile WHERE Id = ") + SqlIntLiteral(store->FileId()));
    try {
      q.Open();
    } catch (...) {
      q.Close();
      throw;
    }
    if (!q.IsEmpty()) {
      LId->setText(QStringLiteral("Id: ") + q.Fields(0)->AsString());
      LId->show();
    }
    q.Close();
  }
  if (AboutSupportMail.isEmpty()) {
    lMail->hide();
  } else {
    lMail->setText(QStringLiteral("<a href=\"mailto:%1?Subject=АРМ '%2'\">%1</a>")
                       .arg(AboutSupportMail.toHtmlEscaped(), name.toHtmlEscaped()));
    lMail->setTextFormat(Qt::RichText);
    lMail->setOpenExternalLinks(true);
    lMail->show();
  }
}

bool TAboutBox::eventFilter(QObject* Watched, QEvent* Event) {
  // A click on the name renames the main window.
  if (Watched == lName && Event->type() == QEvent::MouseButtonRelease && CurrentArm() && GridWindowHooks::InputQuery) {
    QString title = CurrentArm()->GetTitle();
    if (GridWindowHooks::InputQuery(QStringLiteral("Заголовок главной формы"), QString(), title)) {
      CurrentArm()->SetTitle(title);
      lName->setText(title);
    }
    return true;
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void ShowAboutBox() {
  TAboutBox box(TAmbApplication::MainForm());
  box.ShowModal();
}

void InstallAboutBoxHook() { MainFormHooks::ShowAbout = [] { ShowAboutBox(); }; }

#include "ExportSettings.h"

#include "AmbApplication.h"
#include "AmbIdFTP.h"
#include "AmbPageControl.h"
#include "AmbSecret.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "FileDialogs.h"
#include "FtpCopyFile.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

const QString kSection = QStringLiteral("CouExport");
// Stands in a stored string where the protected password is kept under a key of its own.
const QString kMarker = QStringLiteral("{AMBSEC}");

QString Read(const char* Key) {
  TAmbSqlIniFile* s = SettingsStore();
  return s ? s->ReadString(kSection, QLatin1String(Key), QString()) : QString();
}

void Write(const char* Key, const QString& Value) {
  if (TAmbSqlIniFile* s = SettingsStore()) s->WriteString(kSection, QLatin1String(Key), Value);
}

QString FtpTarget(const QString& Host, const QString& Port, const QString& User, const QString& Pass, QString Folder) {
  if (Host.trimmed().isEmpty()) return QString();
  QString t = QStringLiteral("ftp://");
  if (!User.trimmed().isEmpty() && !Pass.trimmed().isEmpty()) t += User.trimmed() + QLatin1Char(':') + Pass.trimmed() + QLatin1Char('@');
  t += Host.trimmed();
  if (!Port.trimmed().isEmpty()) t += QLatin1Char(':') + Port.trimmed();
  Folder = Folder.trimmed();
  if (!Folder.isEmpty()) t += (Folder.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + Folder;
  return t;
}

TFldEdit* Edit(QWidget* Parent, QGridLayout* Grid, int Row, int Col, const QString& Caption, const char* Name, const char* Field) {
  auto* label = new QLabel(Caption, Parent);
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetLabelControl(label);
  Grid->addWidget(label, Row, Col);
  Grid->addWidget(e, Row, Col + 1);
  return e;
}

}  // namespace

// ---- settings ----

bool IsFtpExportTarget(const QString& Target) {
  const QString t = Target.trimmed();
  return !t.isEmpty() && !TFtpCopyFile::IsLocalFolder(t);
}

TExportSettings ReadExportSettings() {
  TExportSettings s;
  s.TempPath = Read("TempPath");
  s.Target = Read("CouToMainPath");
  s.Options = Read("CouToMainOptions");
  s.Proxy = Read("CouToMainProxy");
  if (s.Target.contains(QLatin1Char(':') + kMarker + QLatin1Char('@')))
    s.Target.replace(QLatin1Char(':') + kMarker + QLatin1Char('@'), QLatin1Char(':') + UnprotectSecret(Read("CouToMainPassword")) + QLatin1Char('@'));
  if (s.Proxy.endsWith(QLatin1Char(':') + kMarker))
    s.Proxy = s.Proxy.left(s.Proxy.size() - kMarker.size()) + UnprotectSecret(Read("CouToMainProxyPassword"));
  return s;
}

void WriteExportSettings(const TExportSettings& Settings) {
  Write("TempPath", Settings.TempPath);
  QString target = Settings.Target;
  QString password;
  if (IsFtpExportTarget(target)) {
    QString host, user, port, dir;
    ParseFtpUrl(target, host, user, password, port, dir);
    if (!user.isEmpty() && !password.isEmpty()) {
      const QString clear = user + QLatin1Char(':') + password + QLatin1Char('@');
      target.replace(target.indexOf(clear), clear.size(), user + QLatin1Char(':') + kMarker + QLatin1Char('@'));
    } else {
      password.clear();
    }
  }
  Write("CouToMainPath", target);
  Write("CouToMainPassword", ProtectSecret(password));
  Write("CouToMainOptions", Settings.Options);
  QString proxy = Settings.Proxy;
  QString proxyPass;
  const QStringList parts = proxy.split(QLatin1Char(':'));
  if (parts.size() >= 4 && !parts.last().isEmpty()) {
    proxyPass = parts.mid(3).join(QLatin1Char(':'));
    proxy = parts.mid(0, 3).join(QLatin1Char(':')) + QLatin1Char(':') + kMarker;
  }
  Write("CouToMainProxy", proxy);
  Write("CouToMainProxyPassword", ProtectSecret(proxyPass));
}

// ---- "Настройка экспорта" ----

TFormCfgExport::TFormCfgExport(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCfgExport"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка экспорта");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("CfgExport"));
  FRec.DeclareFields({"TempPath VARCHAR(255)", "ToMain VARCHAR(255)"});
  Panel = new QWidget(this);
  auto* g = new QGridLayout(Panel);
  ETempPath = Edit(Panel, g, 0, 0, QStringLiteral("Временная папка"), "ETempPath", "TempPath");
  EToMain = Edit(Panel, g, 1, 0, QStringLiteral("Куда складывать"), "EToMain", "ToMain");
  g->setColumnStretch(1, 1);
  ETempPath->SetButtonEditStyle(AmbBESCustom);
  EToMain->SetButtonEditStyle(AmbBESCustom);
  ETempPath->OnButtonClick = [this](QObject*) {
    QString dir = ETempPath->text();
    if (!SelectFolder(dir, 0, QStringLiteral("Выбор папки"))) return;
    ETempPath->setText(dir);
    FRec.FieldByName(QStringLiteral("TempPath"))->SetAsString(dir);
  };
  EToMain->OnButtonClick = [this](QObject*) {
    QString path = EToMain->text();
    if (!SelectExportTarget(path, Options, Proxy)) return;
    EToMain->setText(path);
    FRec.FieldByName(QStringLiteral("ToMain"))->SetAsString(path);
  };
  const TExportSettings s = ReadExportSettings();
  FRec.FieldByName(QStringLiteral("TempPath"))->SetAsString(s.TempPath);
  FRec.FieldByName(QStringLiteral("ToMain"))->SetAsString(s.Target);
  Options = s.Options;
  Proxy = s.Proxy;
  FRec.SetModified(false);
  AddControl(Panel);
  resize(560, 10);
}

TFormCfgExport::~TFormCfgExport() {
  delete Panel;
  Panel = nullptr;
}

bool TFormCfgExport::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  WriteExportSettings({FRec.FieldByName(QStringLiteral("TempPath"))->GetAsString().trimmed(),
                       FRec.FieldByName(QStringLiteral("ToMain"))->GetAsString().trimmed(), Options, Proxy});
  return true;
}

bool ShowExportSettings() {
  TFormCfgExport form;
  form.SetModeAndRecord(actChange, form.GetRecord());
  return form.ShowModal() == mrOk;
}

// ---- "Выбрать папку" ----

TFormSelPath::TFormSelPath(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSelPath"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Выбрать папку");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("SelPath"));
  FRec.DeclareFields({"Host VARCHAR(255)", "Port VARCHAR(10)", "UserName VARCHAR(100)", "Pass VARCHAR(100)", "Folder VARCHAR(255)",
                      "MinPort VARCHAR(10)", "MaxPort VARCHAR(10)", "ProxyHost VARCHAR(255)", "ProxyUser VARCHAR(100)",
                      "ProxyPass VARCHAR(100)", "ProxyPort VARCHAR(10)", "Path VARCHAR(255)"});
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  TabFtp = Pages->AddPage(QStringLiteral("FTP"), QStringLiteral("TabFtp"));
  TabPath = Pages->AddPage(QStringLiteral("Относительный путь"), QStringLiteral("TabPath"));
  auto* v = new QVBoxLayout(TabFtp);
  auto* g = new QGridLayout;
  EHost = Edit(TabFtp, g, 0, 0, QStringLiteral("Сервер"), "EHost", "Host");
  EPort = Edit(TabFtp, g, 0, 2, QStringLiteral("Порт"), "EPort", "Port");
  EUser = Edit(TabFtp, g, 1, 0, QStringLiteral("Пользователь"), "EUser", "UserName");
  EPass = Edit(TabFtp, g, 1, 2, QStringLiteral("Пароль"), "EPass", "Pass");
  EFolder = Edit(TabFtp, g, 2, 0, QStringLiteral("Папка"), "EFolder", "Folder");
  EPass->setEchoMode(QLineEdit::Password);
  g->setColumnStretch(1, 1);
  v->addLayout(g);
  EPassive = new QCheckBox(QStringLiteral("Пассивный режим"), TabFtp);
  EPassive->setObjectName(QStringLiteral("EPassive"));
  v->addWidget(EPassive);
  pExt = new QWidget(TabFtp);
  pExt->setObjectName(QStringLiteral("pExt"));
  auto* ge = new QGridLayout(pExt);
  eMinPort = Edit(pExt, ge, 0, 0, QStringLiteral("Дапазон портов с"), "eMinPort", "MinPort");
  eMaxPort = Edit(pExt, ge, 0, 2, QStringLiteral("по"), "eMaxPort", "MaxPort");
  ge->addWidget(new QLabel(QStringLiteral("Proxy"), pExt), 1, 0);
  eProxyHost = Edit(pExt, ge, 2, 0, QStringLiteral("Сервер "), "eProxyHost", "ProxyHost");
  eProxyPort = Edit(pExt, ge, 2, 2, QStringLiteral("Порт"), "eProxyPort", "ProxyPort");
  eProxyUser = Edit(pExt, ge, 3, 0, QStringLiteral("Пользователь"), "eProxyUser", "ProxyUser");
  eProxyPass = Edit(pExt, ge, 3, 2, QStringLiteral("Пароль"), "eProxyPass", "ProxyPass");
  eProxyPass->setEchoMode(QLineEdit::Password);
  v->addWidget(pExt);
  // The port range and the proxy pass through unchanged.
  pExt->hide();
  v->addStretch(1);
  auto* gp = new QGridLayout(TabPath);
  EPath = Edit(TabPath, gp, 0, 0, QStringLiteral("Выбранная папка"), "EPath", "Path");
  EPath->SetButtonEditStyle(AmbBESCustom);
  EPath->OnButtonClick = [this](QObject*) {
    QString dir = EPath->text();
    if (!SelectFolder(dir, 0, QStringLiteral("Выбор папки"))) return;
    EPath->setText(dir);
    SetText("Path", dir);
  };
  gp->setRowStretch(1, 1);
  connect(EPassive, &QCheckBox::toggled, this, [this] { PassiveChanged(); });
  BitCheck = new QPushButton(QStringLiteral("Проверить"), this);
  BitCheck->setObjectName(QStringLiteral("BitCheck"));
  connect(BitCheck, &QPushButton::clicked, this, [this] {
    try {
      CheckConnection();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  if (auto* bar = BtnOk->parentWidget())
    if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) box->insertWidget(box->indexOf(BtnOk), BitCheck);
  AddControl(Pages, 1);
  PassiveChanged();
  resize(560, 300);
}

TFormSelPath::~TFormSelPath() {
  delete Pages;
  Pages = nullptr;
}

QString TFormSelPath::Text(const char* Field) { return FRec.FieldByName(QLatin1String(Field))->GetAsString().trimmed(); }

void TFormSelPath::SetText(const char* Field, const QString& Value) { FRec.FieldByName(QLatin1String(Field))->SetAsString(Value); }

void TFormSelPath::PassiveChanged() {
  const bool passive = EPassive->isChecked();
  for (TFldEdit* e : {eMinPort, eMaxPort}) {
    e->setEnabled(!passive);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, passive ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    e->setPalette(p);
  }
}

void TFormSelPath::Load(const QString& Path, const QString& Options, const QString& Proxy) {
  FRec.ClearValues();
  if (IsFtpExportTarget(Path)) {
    QString host, user, pass, port, dir;
    ParseFtpUrl(Path, host, user, pass, port, dir);
    SetText("Host", host);
    SetText("UserName", user);
    SetText("Pass", pass);
    SetText("Port", port);
    SetText("Folder", !dir.isEmpty() && !dir.startsWith(QLatin1Char('/')) ? QLatin1Char('/') + dir : dir);
    Pages->setCurrentWidget(TabFtp);
  } else {
    SetText("Path", Path);
    Pages->setCurrentWidget(TabPath);
  }
  bool passive = false;
  int minPort = 0, maxPort = 0;
  ParseFlagIntInt(Options, passive, minPort, maxPort);
  EPassive->setChecked(passive);
  SetText("MinPort", minPort > 0 ? QString::number(minPort) : QString());
  SetText("MaxPort", maxPort > 0 ? QString::number(maxPort) : QString());
  QString proxyHost, proxyUser, proxyPass;
  int proxyPort = 0;
  ParseTextIntTextText(Proxy, proxyHost, proxyUser, proxyPass, proxyPort);
  SetText("ProxyHost", proxyHost);
  SetText("ProxyUser", proxyUser);
  SetText("ProxyPass", proxyPass);
  SetText("ProxyPort", proxyPort != 0 ? QString::number(proxyPort) : QString());
  FRec.SetModified(false);
  PassiveChanged();
}

void TFormSelPath::Result(QString& Path, QString& Options, QString& Proxy) {
  Options = QString(EPassive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(':') + Text("MinPort") +
            QLatin1Char(':') + Text("MaxPort");
  Proxy = Text("ProxyHost").isEmpty()
              ? QString()
              : QStringList{Text("ProxyHost"), Text("ProxyPort"), Text("ProxyUser"), Text("ProxyPass")}.join(QLatin1Char(':'));
  Path = Pages->currentWidget() == TabFtp ? FtpTarget(Text("Host"), Text("Port"), Text("UserName"), Text("Pass"), Text("Folder"))
                                          : FRec.FieldByName(QStringLiteral("Path"))->GetAsString();
}

bool TFormSelPath::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (Pages->currentWidget() != TabFtp) return true;
  const QString port = Text("Port");
  if (port.isEmpty()) return true;
  bool ok = false;
  const int n = port.toInt(&ok);
  if (!ok) {
    EPort->setFocus();
    ShowMessage(QStringLiteral("'%1' не является целым числом").arg(port));
    return false;
  }
  if (n < 0) {
    EPort->setFocus();
    ShowMessage(QStringLiteral("Задайте положительное число"));
    return false;
  }
  return true;
}

void TFormSelPath::CheckConnection() {
  // The strings as OK would write them, read back as the delivery reads them.
  for (TFldEdit* e : findChildren<TFldEdit*>()) e->PostToField();
  QString path, options, proxy;
  Result(path, options, proxy);
  if (Pages->currentWidget() != TabFtp) {
    // A folder of this computer or the network: it must be there and take files.
    const QFileInfo folder(path.trimmed());
    if (path.trimmed().isEmpty())
      ShowMessage(QStringLiteral("Не выбрана папка"));
    else if (!folder.isDir())
      ShowMessage(QStringLiteral("Папка не найдена: ") + QDir::toNativeSeparators(path.trimmed()));
    else if (!folder.isWritable())
      ShowMessage(QStringLiteral("Нет доступа на запись в папку ") + QDir::toNativeSeparators(path.trimmed()));
    else
      ShowMessage(QStringLiteral("Ok"));
    return;
  }
  QString host, user, pass, port, dir;
  ParseFtpUrl(path, host, user, pass, port, dir);
  if (host.trimmed().isEmpty()) {
    EHost->setFocus();
    ShowMessage(QStringLiteral("Не указан сервер"));
    return;
  }
  bool passive = false;
  int minPort = 0, maxPort = 0;
  ParseFlagIntInt(options, passive, minPort, maxPort);
  QString proxyHost, proxyUser, proxyPass;
  int proxyPort = 0;
  ParseTextIntTextText(proxy, proxyHost, proxyUser, proxyPass, proxyPort);
  TIdFTP_ ftp;
  ftp.Host = host;
  ftp.Username = user;
  ftp.Password = pass;
  ftp.Passive = passive;
  ftp.DataPortMin = minPort;
  ftp.DataPortMax = maxPort;
  if (!proxyHost.isEmpty()) {
    ftp.ProxyHost = proxyHost;
    ftp.ProxyPort = proxyPort;
    ftp.ProxyUsername = proxyUser;
    ftp.ProxyPassword = proxyPass;
  }
  bool ok = false;
  const int n = port.toInt(&ok);
  if (!port.isEmpty()) ftp.Port = ok ? n : 0;
  ftp.Connect();
  ShowMessage(QStringLiteral("Ok"));
}

bool SelectExportTarget(QString& Path, QString& Options, QString& Proxy) {
  TFormSelPath form;
  form.Load(Path, Options, Proxy);
  form.SetModeAndRecord(actChange, form.GetRecord());
  if (form.ShowModal() != mrOk) return false;
  form.Result(Path, Options, Proxy);
  return true;
}

/*
 * Edits a database connection string in a modal dialog and can try it out against the server.
 * EditConnectionString drives it: SetConnectionString splits the text into the fields, the user
 * changes them, and GetConnectionString joins the parts again once the dialog ends with mrOk.
 * Items without a field of their own wait in FOther and are appended last. A password keyword is
 * dropped on reading and not written back, so the connection test hands the typed password over
 * apart from the string.
 */
#include "FormDataLink.h"
#include "AliasFile.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "Prompter.h"
#include "StrUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// The keywords the window shows, each with the spellings it accepts.
struct TKey {
  const char* Name;
  std::initializer_list<const char*> Aliases;
};

bool IsKey(const QString& Name, std::initializer_list<const char*> Names) {
  for (const char* n : Names)
    if (Name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Each spelling is read, but GetConnectionString writes one fixed name: host=srv comes back as
// Data Source=srv.
const std::initializer_list<const char*> kServer = {"Data Source", "Server", "host"};
const std::initializer_list<const char*> kDatabase = {"Initial Catalog", "Database", "dbname"};
const std::initializer_list<const char*> kUser = {"User ID", "UID", "user"};
const std::initializer_list<const char*> kPassword = {"Password", "PWD"};
const std::initializer_list<const char*> kIntegrated = {"Integrated Security"};
const std::initializer_list<const char*> kAppName = {"Application Name", "application_name"};

// A value with ";" or quotes goes in double quotes (doubled inside).
QString Quoted(const QString& V) {
  // A value goes out bare when it has no separator, quote or outer blank that a reader could take
  // for syntax. Otherwise a;b"c becomes "a;b""c".
  if (!V.contains(QLatin1Char(';')) && !V.contains(QLatin1Char('"')) && !V.contains(QLatin1Char('\'')) && V.trimmed() == V)
    return V;
  QString q = V;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

TFormDataLink::TFormDataLink(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDataLink"));
  setWindowTitle(QStringLiteral("Свойства связи с данными"));
  Mode = actChange;
  ResultMode = actChange;
  WritesRecord = false;
  FixedCaptions = true;
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  auto line = [&](QLineEdit*& Edit, const char* Name, const QString& Caption) {
    Edit = new QLineEdit(panel);
    Edit->setObjectName(QLatin1String(Name));
    form->addRow(Caption, Edit);
  };
  line(EServer, "EServer", QStringLiteral("Сервер (узел[:порт]):"));
  line(EDatabase, "EDatabase", QStringLiteral("База данных:"));
  CbIntegrated = new QCheckBox(QStringLiteral("Входить под именем пользователя системы"), panel);
  CbIntegrated->setObjectName(QStringLiteral("CbIntegrated"));
  form->addRow(QString(), CbIntegrated);
  line(EUser, "EUser", QStringLiteral("Пользователь:"));
  line(EPassword, "EPassword", QStringLiteral("Пароль (только для проверки):"));
  EPassword->setEchoMode(QLineEdit::Password);
  line(EAppName, "EAppName", QStringLiteral("Имя приложения:"));
  BtnTest = new QPushButton(QStringLiteral("Проверить соединение"), panel);
  BtnTest->setObjectName(QStringLiteral("BtnTest"));
  form->addRow(QString(), BtnTest);
  AddControl(panel, 1);
  connect(CbIntegrated, &QCheckBox::toggled, this, [this] { IntegratedClick(); });
  connect(BtnTest, &QPushButton::clicked, this, [this] { BtnTestClick(); });
  resize(460, 260);
}

void TFormDataLink::IntegratedClick() {
  EUser->setEnabled(!CbIntegrated->isChecked());
  EPassword->setEnabled(!CbIntegrated->isChecked());
}

void TFormDataLink::SetConnectionString(const QString& Text) {
  const QStringList parts = SplitConnectionString(Text);
  FOther.clear();
  // Fields are emptied first, so a keyword missing from the new text does not leave the former
  // value on screen.
  for (QLineEdit* e : {EServer, EDatabase, EUser, EPassword, EAppName}) e->clear();
  CbIntegrated->setChecked(false);
  for (const QString& raw : parts) {
    const QString part = raw.trimmed();
    if (part.isEmpty()) continue;
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    // An item without "=" counts as a name with an empty value; an unknown one still reaches
    // FOther whole.
    const QString name = eq < 0 ? part : part.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : ConnectionItemValue(part);
    // When a keyword comes twice the later one wins: Server=a;host=b leaves b in the field.
    if (IsKey(name, kServer)) EServer->setText(value);
    else if (IsKey(name, kDatabase)) EDatabase->setText(value);
    else if (IsKey(name, kUser)) EUser->setText(value);
    else if (IsKey(name, kPassword)) continue;  // never carried into the result
    else if (IsKey(name, kIntegrated)) CbIntegrated->setChecked(value.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0);
    else if (IsKey(name, kAppName)) EAppName->setText(value);
    else FOther << part;
  }
  // toggled is emitted only when the state changes, so the user fields are brought in line here in
  // either case.
  IntegratedClick();
}

QString TFormDataLink::GetConnectionString() const {
  QStringList parts;
  auto add = [&](const char* Name, const QString& Value) {
    // Blank fields leave no item at all, so clearing a field removes its keyword from the string.
    if (!Value.trimmed().isEmpty()) parts << QLatin1String(Name) + QLatin1Char('=') + Quoted(Value.trimmed());
  };
  add("Data Source", EServer->text());
  add("Initial Catalog", EDatabase->text());
  // The two ways to log in exclude each other: with the box ticked, a user name still standing in
  // the disabled field is not written.
  if (CbIntegrated->isChecked())
    parts << QStringLiteral("Integrated Security=SSPI");
  else
    add("User ID", EUser->text());
  add("Application Name", EAppName->text());
  parts << FOther;
  return parts.join(QLatin1Char(';'));
}

// The database is the one field required here besides the base class's own checks; an empty server
// passes.
bool TFormDataLink::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!EDatabase->text().trimmed().isEmpty()) return true;
  ShowMessage(QStringLiteral("Укажите базу данных!"));
  EDatabase->setFocus(Qt::OtherFocusReason);
  return false;
}

// The test runs on a local database object, so neither the dialog's result nor a connection of the
// program is touched. Close stands inside the try as well, so an EAmbError from it is reported
// like one from Open.
void TFormDataLink::BtnTestClick() {
  TAmbVirtualDatabase db;
  db.DatabaseName = QStringLiteral("DataLinkTest");
  db.ConnectionString = GetConnectionString();
  if (!CbIntegrated->isChecked()) db.SetPassword(EPassword->text());
  try {
    db.Open();
    db.Close();
  } catch (const EAmbError& E) {
    ShowMessage(QStringLiteral("Ошибка соединения:\n") + E.Message());
    return;
  }
  ShowMessage(QStringLiteral("Соединение установлено."));
}

// ConnStr changes only on mrOk; after a cancel the caller still has its old text.
bool EditConnectionString(QWidget* Owner, QString& ConnStr) {
  TFormDataLink form(Owner ? Owner : TAmbApplication::MainForm());
  form.SetConnectionString(ConnStr);
  if (form.ShowModal() != mrOk) return false;
  ConnStr = form.GetConnectionString();
  return true;
}

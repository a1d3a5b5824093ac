/*
 * Shows a failed database query with its error message and SQL text, and turns both into a report
 * that can be saved or mailed. ShowError builds the window from the exception and runs it modally.
 * The constructor copies what it needs and notes which control had the focus, and ReportLines
 * builds the text from those copies each time Save or Mail asks for it. The editor pane is for
 * reading and searching: the report takes its SQL from FSql, not from the pane.
 */
#include "FormSQLcall.h"
#include "SqlEditor.h"
#include "SqlSetForm.h"
#include "TextSearch.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbVersion.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "Prompter.h"
#include "QueryException.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// While this is empty, the letter is made without a recipient.
QString SupportMailAddress;

namespace {

// The file the report was saved to last in this run; offered again.
QString GReportFile;

QString ControlText(QWidget* W) {
  if (auto* e = qobject_cast<QLineEdit*>(W)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(W)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(W)) return l->text();
  if (auto* p = qobject_cast<QPlainTextEdit*>(W)) return p->toPlainText();
  return W->windowTitle();
}

}  // namespace

// Held in a variable, so the way the mail program is started can be replaced. execute waits for
// the program to end and gives a negative number if it could not start or crashed, so only an exit
// code of 0 counts as success.
std::function<bool(const QString&, const QStringList&)> TFormSQLcall::RunMailClient = [](const QString& Program,
                                                                                        const QStringList& Arguments) {
  // The argument list goes to the program as it is: no shell reads the report text.
  return QProcess::execute(Program, Arguments) == 0;
};

// The focus widget is taken in the initializer list, before this window is shown and takes the
// focus itself; the report needs the control the user was in when the query failed.
TFormSQLcall::TFormSQLcall(const EQueryException& E, QWidget* Parent)
    : TAmbForm(Parent), FMessage(E.Message()), FSql(E.SQL()), FActiveControl(QApplication::focusWidget()) {
  setObjectName(QStringLiteral("FormSQLcall"));
  setWindowTitle(QStringLiteral("Ошибка выполнения запроса"));
  // The database may not be found under that name. The pointer is then null, the caption ends
  // without an alias and the report leaves out its server block.
  FDatabase = FindAmbDatabase(E.DatabaseName());
  auto* root = new QVBoxLayout(this);
  lCaption = new QLabel(QStringLiteral("Произошла ошибка при обращении к базе данных ") + (FDatabase ? FDatabase->AliasName() : QString()), this);
  lCaption->setObjectName(QStringLiteral("lCaption"));
  QFont bold = lCaption->font();
  bold.setBold(true);
  lCaption->setFont(bold);
  root->addWidget(lCaption);
  mError = new QPlainTextEdit(FMessage, this);
  mError->setObjectName(QStringLiteral("mError"));
  mError->setReadOnly(true);
  mError->setMaximumHeight(90);
  root->addWidget(mError);
  Label1 = new QLabel(QStringLiteral("при выполнении запроса :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  root->addWidget(Label1);
  eSql = new TSqlEditor(this);
  eSql->setObjectName(QStringLiteral("eSql"));
  eSql->setPlainText(FSql.join(QLatin1Char('\n')));
  eSql->SetCaretToStart();
  eSql->setMinimumHeight(200);
  root->addWidget(eSql, 1);

  PopupMenu = new QMenu(this);
  nFind = PopupMenu->addAction(QStringLiteral("Поиск ..."));
  nFind->setObjectName(QStringLiteral("nFind"));
  nFindAgain = PopupMenu->addAction(QStringLiteral("Повтор"));
  nFindAgain->setObjectName(QStringLiteral("nFindAgain"));
  connect(nFind, &QAction::triggered, this, [this] { ShowSearchDialog(eSql, false); });
  connect(nFindAgain, &QAction::triggered, this, [this] { DoSearchReplace(eSql, false, false); });
  // With this policy the editor emits a signal instead of opening its own menu, which makes room
  // for the search menu.
  eSql->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(eSql, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) { PopupMenu->popup(eSql->mapToGlobal(P)); });
  // Both filters are needed: key events go to the editor itself, mouse events to its viewport.
  eSql->installEventFilter(this);
  eSql->viewport()->installEventFilter(this);

  auto* bottom = new QHBoxLayout;
  lCoor = new QLabel(QStringLiteral("1:1"), this);
  lCoor->setObjectName(QStringLiteral("lCoor"));
  bottom->addWidget(lCoor);
  bottom->addStretch(1);
  auto button = [this, bottom](const char* Name, const QString& Text, int Picture) {
    auto* b = new QPushButton(DMBmp->ImageList.Icon(Picture), Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    // Keeps Enter from pressing one of these buttons as the dialog's automatic default.
    b->setAutoDefault(false);
    b->setMinimumSize(110, 25);
    bottom->addWidget(b);
    return b;
  };
  BtnSave = button("BtnSave", QStringLiteral("Сохранить"), 25);
  BtnSave->setToolTip(QStringLiteral("Сохранить текст ошибки в файл"));
  BtnMail = button("BtnMail", QStringLiteral("Создать письмо"), 49);
  BtnMail->setToolTip(QStringLiteral("Создать письмо с ссобщением об ошибке"));
  btnCancel = button("btnCancel", QStringLiteral("Выход"), 61);
  root->addLayout(bottom);
  connect(BtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(BtnMail, &QPushButton::clicked, this, [this] { Mail(); });
  SetButtonModalResult(btnCancel, mrCancel);
  resize(640, 480);
}

void TFormSQLcall::ShowError(const EQueryException& E) {
  TFormSQLcall form(E, QApplication::activeWindow());
  form.ShowModal();
}

// The editor settings are applied at the first showing only. The flag is set before the attempt,
// so a failure is not repeated each time the window appears.
void TFormSQLcall::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (FSettingsApplied) return;
  FSettingsApplied = true;
  try {
    ApplySqlEditorSettings(eSql);
  } catch (...) {
    // The pane keeps its defaults.
  }
}

// At a key release the editor has already handled the key press, so the caret stands at its new
// place. The event is not consumed: it goes on to the base class and the editor.
bool TFormSQLcall::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == eSql || Watched == eSql->viewport()) &&
      (Event->type() == QEvent::KeyRelease || Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::MouseButtonPress))
    UpdateCoor();
  return TAmbForm::eventFilter(Watched, Event);
}

void TFormSQLcall::UpdateCoor() { lCoor->setText(eSql->CaretText()); }

// Takes the first name that is not empty: product name, then the title of the current arm, then
// the main window's title. The result is empty if none of them gives one.
QString TFormSQLcall::ProductTitle() {
  QString title = GetProductName();
  if (title.isEmpty() && CurrentVirtualArm()) title = CurrentVirtualArm()->GetTitle();
  if (title.isEmpty() && TAmbApplication::MainForm()) title = TAmbApplication::MainForm()->windowTitle();
  return title;
}

// The sections come in a fixed order: system, message, query, then the chain of controls if one
// had the focus. The time is that of the call, so a report saved and later mailed carries two
// different times.
QStringList TFormSQLcall::ReportLines() const {
  QStringList r;
  r << QStringLiteral("/* ----------------------------- Информация о системе -------------------------------- */") << QString();
  r << QStringLiteral("Время: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
  r << QStringLiteral("АРМ");
  const QString version = GetVersionText(true);
  r << QStringLiteral("  ") + ProductTitle() + (version.isEmpty() ? QString() : QStringLiteral(" ") + version);
  if (FDatabase) {
    r << QStringLiteral("Сервер") << QStringLiteral("  Название ") + FDatabase->ServerName
      << QStringLiteral("  Версия ") + FDatabase->ServerVersion << QStringLiteral("  Текущая база ") + FDatabase->DbName;
  }
  r << QString() << QStringLiteral("/* ----------------------------- Сообщение об ошибке --------------------------------- */") << QString();
  // The message is split so that each of its lines is an entry of its own, like those of FSql; the
  // callers join the whole list with line feeds.
  r << FMessage.split(QLatin1Char('\n')) << QString();
  r << QStringLiteral("/* -------------------------------- Текст запроса ------------------------------------ */") << QString();
  r << FSql << QString();
  r << QStringLiteral("/* ----------------------------------------------------------------------------------- */");
  if (FActiveControl) {
    r << QStringLiteral("Стек визуальных компонент:");
    // Goes from the focused control outwards through its parents, so the innermost comes first and
    // the outermost window last.
    for (QWidget* w = FActiveControl; w; w = w->parentWidget()) {
      QString line = QStringLiteral("  ") + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('.') + w->objectName();
      const QString text = ControlText(w).trimmed();
      if (!text.isEmpty()) line += QLatin1Char('(') + text + QLatin1Char(')');
      r << line;
    }
  }
  return r;
}

// Works on a copy of the remembered name, so a cancelled choice leaves GReportFile as it was. A
// confirmed name is remembered even if the file then cannot be opened. An existing file is
// overwritten.
void TFormSQLcall::Save() {
  QString file = GReportFile;
  if (!SelectFileName(file, QStringLiteral("Сохранение сообщения об ошибке"), QString(), QStringLiteral("txt"),
                      QStringLiteral("Текстовый файл *.txt|*.txt"), false))
    return;
  GReportFile = file;
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ShowMessage(QStringLiteral("Не удалось записать файл ") + file);
    return;
  }
  f.write(ReportLines().join(QLatin1Char('\n')).toUtf8());
  // join puts line feeds between the lines only; this one ends the last line.
  f.write("\n");
}

void TFormSQLcall::Mail() {
  // Each entry reaches the program as one argument, so the report keeps its line breaks and
  // quotes. The single quotes around the title are part of the subject, not shell quoting: a title
  // Demo gives 'Demo' and then the fixed words.
  QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                   QLatin1Char('\'') + ProductTitle() + QStringLiteral("' Сообщение об ошибке"), QStringLiteral("--body"),
                   ReportLines().join(QLatin1Char('\n'))};
  // xdg-email takes addresses after its options, so the recipient has to be the last argument.
  if (!SupportMailAddress.isEmpty()) args << SupportMailAddress;
  bool made = false;
  try {
    made = RunMailClient(QStringLiteral("xdg-email"), args);
  } catch (...) {
    made = false;
  }
  if (!made) ShowMessage(QStringLiteral("Почтовая программа по умолчанию не найдена или письмо несоздано"));
}

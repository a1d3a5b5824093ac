/*
 * Edits one alias: its name, the source of its connection and two timeouts. The caller hands in
 * the values through SetAliasName and SetParams, and FormShow puts them into the controls. The
 * source is either a data link file or a connection string, and both end up as one string, the
 * file marked by a prefix. FConnectionString holds the real string while the text box shows a
 * masked copy, so edits are taken over by comparing the box with what was last shown. On saving,
 * CheckBeforeSave validates and SaveRecord rebuilds the parameter list in the members.
 */
#include "FormAlias.h"

#include "AliasFile.h"
#include "AmbLocalServer.h"
#include "FormDataLink.h"
#include "Prompter.h"
#include "StrUtils.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {
// Marks a connection string that only names a data link file. FormShow recognises it in any case
// of letters, and GetConnectionText puts it in front of the path.
const QString kFileName = QStringLiteral("FILE NAME=");
}

// Has no slash at the end; callers add it before a file name.
QString DataLinkFolder() { return TAmbLocalServer::SettingsFolder() + QStringLiteral("/Data Links"); }

TFormAlias::TFormAlias(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAlias"));
  setWindowTitle(QStringLiteral("Алиас"));
  DesignCaption = QStringLiteral("Алиас");
  WritesRecord = false;
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  Label1 = new QLabel(QStringLiteral("Название"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  eName = new QLineEdit(panel);
  eName->setObjectName(QStringLiteral("eName"));
  Label1->setBuddy(eName);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(eName, 0, 1, 1, 2);

  SourceofConnection = new QGroupBox(QStringLiteral(" Источник "), panel);
  SourceofConnection->setObjectName(QStringLiteral("SourceofConnection"));
  auto* src = new QGridLayout(SourceofConnection);
  UseDataLinkFile = new QRadioButton(QStringLiteral("Использовать Data &Link файл"), SourceofConnection);
  UseDataLinkFile->setObjectName(QStringLiteral("UseDataLinkFile"));
  DataLinkFile = new QComboBox(SourceofConnection);
  DataLinkFile->setObjectName(QStringLiteral("DataLinkFile"));
  DataLinkFile->setEditable(true);
  BtnBrowse = new QPushButton(QStringLiteral("Открыть..."), SourceofConnection);
  BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
  UseConnectionString = new QRadioButton(QStringLiteral("Использовать мастер"), SourceofConnection);
  UseConnectionString->setObjectName(QStringLiteral("UseConnectionString"));
  BtnBuild = new QPushButton(QStringLiteral("Создать"), SourceofConnection);
  BtnBuild->setObjectName(QStringLiteral("BtnBuild"));
  EConnectionString = new QPlainTextEdit(SourceofConnection);
  EConnectionString->setObjectName(QStringLiteral("EConnectionString"));
  EConnectionString->setTabChangesFocus(true);
  // A QPlainTextEdit has no signal for finished editing, so its loss of focus is caught in
  // eventFilter.
  EConnectionString->installEventFilter(this);
  src->addWidget(UseDataLinkFile, 0, 0, 1, 2);
  src->addWidget(DataLinkFile, 1, 0);
  src->addWidget(BtnBrowse, 1, 1);
  src->addWidget(UseConnectionString, 2, 0);
  src->addWidget(BtnBuild, 2, 1);
  src->addWidget(EConnectionString, 3, 0, 1, 2);
  grid->addWidget(SourceofConnection, 1, 0, 1, 3);

  LCommandTimeout = new QLabel(QStringLiteral("Максимальное время выполнения запроса (сек.)"), panel);
  LCommandTimeout->setObjectName(QStringLiteral("LCommandTimeout"));
  ECommandTimeout = new QLineEdit(panel);
  ECommandTimeout->setObjectName(QStringLiteral("ECommandTimeout"));
  LConnectionTimeout = new QLabel(QStringLiteral("Максимальное время присоединения к базе (сек.)"), panel);
  LConnectionTimeout->setObjectName(QStringLiteral("LConnectionTimeout"));
  EConnectionTimeout = new QLineEdit(panel);
  EConnectionTimeout->setObjectName(QStringLiteral("EConnectionTimeout"));
  for (QLineEdit* e : {ECommandTimeout, EConnectionTimeout}) e->setMaximumWidth(80);
  grid->addWidget(LCommandTimeout, 2, 0, 1, 2);
  grid->addWidget(ECommandTimeout, 2, 2);
  grid->addWidget(LConnectionTimeout, 3, 0, 1, 2);
  grid->addWidget(EConnectionTimeout, 3, 2);
  AddControl(panel, 1);

  // The data-link files of the suite's own folder.
  const QStringList files = QDir(DataLinkFolder()).entryList({QStringLiteral("*.udl")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  DataLinkFile->addItems(files);
  // A combo box selects its first item when filled; clearing the choice keeps a file nobody picked
  // from appearing as the alias's source.
  DataLinkFile->setCurrentIndex(-1);

  // A switch between the two buttons toggles both, so the handler runs twice; it derives
  // everything from the current state, and the repeat changes nothing.
  connect(UseDataLinkFile, &QRadioButton::toggled, this, [this] { SourceButtonClick(); });
  connect(UseConnectionString, &QRadioButton::toggled, this, [this] { SourceButtonClick(); });
  connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
  connect(BtnBuild, &QPushButton::clicked, this, [this] { BtnBuildClick(); });
  resize(520, 360);
}

// FOpenName keeps the name the window was opened with, for the duplicate check, while FAliasName
// is replaced on saving.
void TFormAlias::SetAliasName(const QString& Name) {
  FOpenName = Name;
  FAliasName = Name;
  eName->setText(Name);
}

// A null list counts as an empty one. Only members are set here, so call it before the window is
// shown: FormShow copies them into the controls.
void TFormAlias::SetParams(const QStringList* List) {
  FParams = List ? *List : QStringList();
  FConnectionString = AliasParamsToConnStr(FParams);
  FCommandTimeout = GetAliasCommandTimeout(FParams);
  FConnectionTimeout = GetAliasConnectionTimeout(FParams);
}

void TFormAlias::FormShow() {
  TChildFormAvto::FormShow();
  BtnBuild->setText(Mode == actAdd ? QStringLiteral("Создать") : QStringLiteral("Изменить"));
  if (FConnectionString.left(kFileName.size()).compare(kFileName, Qt::CaseInsensitive) == 0) {
    UseDataLinkFile->setChecked(true);
    const QString file = FConnectionString.mid(kFileName.size(), 260).trimmed();
    const QFileInfo info(file);
    // A file of the suite's own folder is shown by its bare name, any other by its full path.
    // GetConnectionText reverses this by looking for a slash.
    const bool inFolder = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(DataLinkFolder());
    DataLinkFile->setEditText(inFolder ? info.fileName() : file);
  } else {
    UseConnectionString->setChecked(true);
  }
  ShowConnectionString();
  ECommandTimeout->setText(QString::number(FCommandTimeout));
  EConnectionTimeout->setText(QString::number(FConnectionTimeout));
  // A radio button emits toggled only when its state changes, so the enabled states are also set
  // directly here.
  SourceButtonClick();
  eName->setFocus(Qt::OtherFocusReason);
}

void TFormAlias::ShowConnectionString() {
  // A password, should an old file hold one, is never shown.
  FShownConnection = MaskConnStrPassword(FConnectionString);
  // The box must show exactly what FShownConnection holds, as EConnectionStringExit takes any
  // difference for an edit by the user.
  EConnectionString->setPlainText(FShownConnection);
}

void TFormAlias::SourceButtonClick() {
  const bool editable = !ModeIn(Mode, {actView, actDelete});
  const bool file = UseDataLinkFile->isChecked();
  DataLinkFile->setEnabled(editable && file);
  BtnBrowse->setEnabled(editable && file);
  BtnBuild->setEnabled(editable && !file);
}

void TFormAlias::BtnBrowseClick() {
  QString name = DataLinkFile->currentText().trimmed();
  // A bare name means a file in the data link folder, so the dialog starts on its full path. With
  // an empty field it starts in that folder.
  if (!name.isEmpty() && !name.contains(QLatin1Char('/'))) name = DataLinkFolder() + QLatin1Char('/') + name;
  const QString dir = name.isEmpty() ? DataLinkFolder() : QFileInfo(name).absolutePath();
  if (!SelectFileName(name, QStringLiteral("Открыть"), dir, QStringLiteral("udl"),
                      QStringLiteral("Файлы связи с данными (*.udl)|*.udl|Все файлы (*)|*"), true))
    return;
  DataLinkFile->setEditText(name);
}

void TFormAlias::BtnBuildClick() {
  // Takes over typed text first, so the builder starts from what the box shows. It then works on a
  // copy, and cancelling leaves FConnectionString as it was.
  EConnectionStringExit();
  QString text = FConnectionString;
  if (!EditConnectionString(this, text)) return;
  FConnectionString = text;
  ShowConnectionString();
}

// Runs on loss of focus, before building and before the string is read. After an edit
// FShownConnection equals the box, so a second call does nothing.
void TFormAlias::EConnectionStringExit() {
  // Left as shown, the masked text stands for the string the window holds.
  const QString text = EConnectionString->toPlainText().trimmed();
  if (text == FShownConnection.trimmed()) return;
  FConnectionString = text;
  FShownConnection = text;
}

bool TFormAlias::eventFilter(QObject* Watched, QEvent* Event) {
  // The event is only observed and still goes on to the base class and the editor.
  if (Watched == EConnectionString && Event->type() == QEvent::FocusOut) EConnectionStringExit();
  return TChildFormAvto::eventFilter(Watched, Event);
}

// Not a plain getter: with the connection string as source it first takes over pending edits. For
// a file, "a.udl" becomes the prefix, the data link folder and "/a.udl", while a text with a slash
// is kept as it stands. An empty field gives an empty string, which CheckBeforeSave rejects.
QString TFormAlias::GetConnectionText() {
  if (!UseDataLinkFile->isChecked()) {
    EConnectionStringExit();
    return FConnectionString;
  }
  const QString text = DataLinkFile->currentText().trimmed();
  if (text.isEmpty()) return {};
  if (text.contains(QLatin1Char('/'))) return kFileName + text;
  return kFileName + DataLinkFolder() + QLatin1Char('/') + text;
}

bool TFormAlias::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // Viewing and deleting change no values, so the fields are not checked.
  if (ModeIn(Mode, {actView, actDelete})) return true;
  const QString name = eName->text().trimmed();
  eName->setText(name);
  if (name.isEmpty()) {
    ShowMessage(QStringLiteral("Задайте алиас!"));
    eName->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The alias's own name would be found as existing, so it is excepted, ignoring case: opened as
  // "Main", it may be saved as "MAIN", but "Test" must not be taken yet.
  if (name.compare(FOpenName, Qt::CaseInsensitive) != 0 && AliasExists(name)) {
    ShowMessage(QStringLiteral("Такой алиас уже есть!"));
    eName->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (GetConnectionText().isEmpty()) {
    ShowMessage(QStringLiteral("Определите параметры!"));
    (UseConnectionString->isChecked() ? BtnBuild : BtnBrowse)->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

bool TFormAlias::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The base class goes first; if it refuses, the members keep their old values.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (ModeIn(SaveMode, {actView, actDelete})) return true;
  FAliasName = eName->text().trimmed();
  FConnectionString = GetConnectionText();
  bool ok = false;
  // An empty or non-numeric text makes toInt fail and the default apply: 300 seconds for a
  // command, 60 for connecting. A typed 0 is a valid number and stays 0.
  FCommandTimeout = ECommandTimeout->text().trimmed().toInt(&ok);
  if (!ok) FCommandTimeout = 300;
  FConnectionTimeout = EConnectionTimeout->text().trimmed().toInt(&ok);
  if (!ok) FConnectionTimeout = 60;
  FParams.clear();
  // This replaces the whole list, so the timeouts must be set after it or they would be lost.
  FParams = SplitConnectionString(FConnectionString);
  SetAliasCommandTimeout(FCommandTimeout, FParams);
  SetAliasConnectionTimeout(FConnectionTimeout, FParams);
  return true;
}

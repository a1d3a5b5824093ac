/*
 * Provides a folder-picking dialog and a few path helpers. FDir is the folder being browsed;
 * SetDirectory and activating a list row both change it and then call DirListChange, which
 * rebuilds the two lists and the path box. The answer is taken from the path box rather than FDir,
 * so a path typed there counts. SelectFolder sets the folder and flags before showing the dialog,
 * and changes the caller's Dir only on success.
 */
#include "FileDialogs.h"

#include "AmbError.h"
#include "AmbSplitter.h"
#include "FormString.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// Holds the full path of a row, whose visible text is only an indented folder name.
const int kPathRole = Qt::UserRole + 1;

QString NotCreatedText(const QString& Path) {
  return QStringLiteral("Папка \"") + Path + QStringLiteral("\" не создана");
}

}  // namespace

TFormSelectDir::TFormSelectDir(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSelectDir"));
  setWindowTitle(QStringLiteral("Выбор каталога"));
  resize(549, 380);
  // A dialog over no record: OK runs the check before saving, and nothing is written.
  Mode = actChange;
  ResultMode = actChange;
  WritesRecord = false;
  FixedCaptions = true;
  BtnOk->setText(QStringLiteral("Выбрать"));
  BtnCancel->setText(QStringLiteral("Закрыть"));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* top = new QHBoxLayout(Panel1);
  top->setContentsMargins(4, 4, 4, 0);
  Label1 = new QLabel(QStringLiteral("Каталог"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  DirEdit = new QLineEdit(Panel1);
  DirEdit->setObjectName(QStringLiteral("DirEdit"));
  Label1->setBuddy(DirEdit);
  top->addWidget(Label1);
  top->addWidget(DirEdit, 1);
  AddControl(Panel1);

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* main = new QHBoxLayout(PMain);
  main->setContentsMargins(4, 0, 4, 0);
  AmbSplitter1 = new TAmbSplitter(Qt::Horizontal, PMain);
  AmbSplitter1->setObjectName(QStringLiteral("AmbSplitter1"));
  AmbSplitter1->setHandleWidth(3);
  main->addWidget(AmbSplitter1);

  PLeft = new QWidget(AmbSplitter1);
  PLeft->setObjectName(QStringLiteral("PLeft"));
  auto* left = new QVBoxLayout(PLeft);
  left->setContentsMargins(0, 0, 0, 0);
  Label3 = new QLabel(QStringLiteral(" Каталоги"), PLeft);
  Label3->setObjectName(QStringLiteral("Label3"));
  DirList = new QListWidget(PLeft);
  DirList->setObjectName(QStringLiteral("DirList"));
  left->addWidget(Label3);
  left->addWidget(DirList, 1);

  PRight = new QWidget(AmbSplitter1);
  PRight->setObjectName(QStringLiteral("PRight"));
  auto* right = new QVBoxLayout(PRight);
  right->setContentsMargins(0, 0, 0, 0);
  Label4 = new QLabel(QStringLiteral(" Файлы (*.*)"), PRight);
  Label4->setObjectName(QStringLiteral("Label4"));
  FileList = new QListWidget(PRight);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setStyleSheet(QStringLiteral("QListWidget { background: #c0c0c0; }"));
  // The file list is there to look at; keyboard focus skips it.
  FileList->setFocusPolicy(Qt::NoFocus);
  right->addWidget(Label4);
  right->addWidget(FileList, 1);
  AmbSplitter1->SetControlFirst(PLeft);
  AmbSplitter1->SetControlSecond(PRight);
  AddControl(PMain, 1);

  BtnNewFolder = new QPushButton(QStringLiteral("Создать"), PanelBtn);
  BtnNewFolder->setObjectName(QStringLiteral("BtnNewFolder"));
  BtnNewFolder->setToolTip(QStringLiteral("Создать папку"));
  // Keeps Enter from pressing this button in place of the dialog's default one.
  BtnNewFolder->setAutoDefault(false);
  BtnNewFolder->setMinimumSize(94, 25);
  // Placed just before OK. If the panel had another kind of layout, the button would exist but not
  // be arranged.
  if (auto* buttons = qobject_cast<QHBoxLayout*>(PanelBtn->layout()))
    buttons->insertWidget(buttons->indexOf(BtnOk), BtnNewFolder);
  connect(BtnNewFolder, &QPushButton::clicked, this, [this] { BtnNewFolderClick(); });
  connect(DirList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { DirListActivated(item); });

  // Filled once here, after all widgets exist, so the dialog shows a folder even if SetDirectory
  // is never called.
  FDir = QDir::currentPath();
  DirListChange();
}

void TFormSelectDir::FillDirList() {
  DirList->clear();
  const QString dir = QDir::cleanPath(FDir);
  // The way down from the root, each step indented one level further.
  QStringList steps{QStringLiteral("/")};
  QString path;
  // For "/home/user" the steps become "/", "/home" and "/home/user", so each ancestor can be
  // activated to go up.
  for (const QString& part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += QLatin1Char('/') + part;
    steps << path;
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const QString& step : steps) {
    const QString name = step == QStringLiteral("/") ? step : QFileInfo(step).fileName();
    // Passing DirList as the parent also appends the row. Indents grow by two spaces a level: "/"
    // has 0, "home" 2, "user" 4, and the subfolders of "user" all get 6.
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, DirList);
    item->setData(kPathRole, step);
    current = item;
    ++depth;
  }
  const QFileInfoList subs = QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                     QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subs) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), DirList);
    item->setData(kPathRole, sub.absoluteFilePath());
  }
  // After the loop current is the last step, the open folder itself, so that row is selected
  // rather than a subfolder.
  DirList->setCurrentItem(current);
}

void TFormSelectDir::DirListChange() {
  FillDirList();
  FileList->clear();
  const QFileInfoList files =
      QDir(FDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) FileList->addItem(file.fileName());
  // Replaces whatever was typed in the box, so a typed path lasts only until the next move in the
  // list.
  DirEdit->setText(FDir);
}

void TFormSelectDir::DirListActivated(QListWidgetItem* Item) {
  if (!Item) return;
  // Copied out first because DirListChange clears the list and deletes its items, Item among them.
  const QString path = Item->data(kPathRole).toString();
  if (path.isEmpty() || path == FDir) return;
  FDir = path;
  DirListChange();
}

void TFormSelectDir::SetDirectory(const QString& Path) {
  if (Path.isEmpty()) return;
  // A relative path is resolved against the process's folder and its dots are removed: "../docs"
  // from "/home/user" becomes "/home/docs".
  const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(Path));
  const QFileInfo info(full);
  // A folder we cannot enter shows the process's folder instead.
  FDir = info.isDir() && info.isExecutable() ? full : QDir::currentPath();
  DirListChange();
}

void TFormSelectDir::SetEditable(bool Flag) {
  if (Flag == AllowEdit) return;
  AllowEdit = Flag;
  DirEdit->setReadOnly(!Flag);
}

QString TFormSelectDir::GetDirectory() const { return DirEdit->text(); }

bool TFormSelectDir::CheckBeforeSave() {
  // The inherited check goes first, so the question is not asked when that one already fails.
  // Nothing is created here: a yes only lets the check pass, and SelectFolder makes the folder
  // afterwards if its options ask for it.
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (AllowEdit && AskCreate && !QFileInfo(GetDirectory()).isDir())
    return AppMessageBox(QStringLiteral("Создать папку?"), QGuiApplication::applicationDisplayName(),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
  return true;
}

void TFormSelectDir::BtnNewFolderClick() {
  QString name;
  if (!TFormString::InputString(QStringLiteral("Введите название папки"), QStringLiteral("Название"), 1, true, name,
                                nullptr))
    return;
  // The root already ends in a slash, so no second one is added: "/" with "docs" gives "/docs".
  const QString path = FDir + (FDir.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
  // mkpath also makes missing parents and succeeds when the folder already exists, so entering an
  // existing name simply opens it.
  if (QDir().mkpath(path)) SetDirectory(path);
  else ShowMessage(NotCreatedText(path));
}

void TFormSelectDir::FormResize() {
  TChildFormAvto::FormResize();
  // Shares the width left beside the handle equally: 541 with a handle of 3 gives 269 each. This
  // runs on each resize, so a splitter position set by hand lasts until then. A width too small to
  // share is skipped.
  const int half = (PMain->contentsRect().width() - AmbSplitter1->handleWidth()) / 2;
  if (half > 0) AmbSplitter1->setSizes({half, half});
}

void TFormSelectDir::resizeEvent(QResizeEvent* Event) {
  TChildFormAvto::resizeEvent(Event);
  FormResize();
}

// Options is a set of bits: 1 lets the path be typed, 2 creates the chosen folder, 4 asks before
// accepting a missing one. Bit 4 has an effect only together with 1, because CheckBeforeSave tests
// both flags.
bool SelectFolder(QString& Dir, int Options, const QString& Title) {
  auto form = std::make_unique<TFormSelectDir>(QApplication::activeWindow());
  if (!Title.isEmpty()) form->setWindowTitle(Title);
  form->SetDirectory(Dir);
  form->SetEditable((Options & 1) != 0);
  form->AskCreate = (Options & 4) != 0;
  if (form->ShowModal() != mrOk) return false;
  const QString chosen = form->GetDirectory();
  // A folder that could not be made is no answer.
  if ((Options & 2) != 0 && !QDir().mkpath(chosen)) {
    ShowMessage(NotCreatedText(chosen));
    return false;
  }
  // The only place Dir is written: after a cancel or a failed creation the caller still has its
  // old path.
  Dir = chosen;
  return true;
}

bool TAmbBrowseForFolder::Execute() {
  QString dir = Directory;
  // With no option bits the path box is read-only and the chosen folder is not created on return.
  const bool result = SelectFolder(dir, 0, QStringLiteral("Выбор каталога"));
  if (result) Directory = dir;
  return result;
}

QString ShortPathIfBlank(const QString& Path) { return Path; }

QString JoinDirAndName(const QString& Dir, const QString& Name) {
  // An empty Dir yields the bare name, since adding a slash would turn it into a path from the
  // root.
  if (Dir.isEmpty() || Dir.endsWith(QLatin1Char('/'))) return Dir + Name;
  return Dir + QLatin1Char('/') + Name;
}

// Returns the path of a new empty file that stays on disk, so the caller owns it and has to remove
// it. Ext must bring its own dot: ".txt" gives "1.txt", then "2.txt" if that is taken.
QString MakeTempFileName(const QString& Ext) {
  const QString folder = QDir::tempPath();
  for (qint64 n = 1;; ++n) {
    const QString candidate = QFileInfo(JoinDirAndName(folder, QString::number(n) + Ext)).absoluteFilePath();
    QFile file(candidate);
    // Made exclusively: the name is ours only if we made the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return candidate;
    // Tells a taken name, where the loop goes on to the next number, from a folder that refuses
    // new files, where it would never end. exists() follows links and reports a dangling one as
    // absent, so links are tested separately.
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
      throw EAmbError(QStringLiteral("Не удалось создать файл ") + candidate);
  }
}

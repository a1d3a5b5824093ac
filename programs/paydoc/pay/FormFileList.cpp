/*
 * Keeps the scans of one document in a folder of its own and shows them on a page where they can
 * be scanned, merged, renamed and trashed. The folder path comes from the registration date and
 * number, and SetFolder must receive it before a command runs, because the commands join file
 * names to FFolder. Scanning goes through a replaceable backend that hands over one image at a
 * time, and each becomes a TIFF under an unused name. Merging reads the pages of the chosen TIFFs
 * in dialog order and writes them as one file. SetActionSet and SetMode both end in
 * UpdateCommands, which decides what is enabled.
 */
#include "FormFileList.h"

#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "FldRec.h"
#include "PaySection.h"
#include "Prompter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <dlfcn.h>
#include <tiffio.h>

// ---- folders and names ----

QString PlpFolder(const QString& Base, TDateTime DateReg, int NumDoc) {
  // An empty base falls back to the user data folder. Trailing separators are cut so the join adds
  // exactly one, but a lone "/" is kept because one character always stays. For example
  // "/srv/plp/", 17 May 2024 and number 12 give "/srv/plp/2024/05/12".
  QString base = Base.trimmed();
  if (base.isEmpty()) base = TAmbLocalServer::UserDataFolder();
  while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))) base.chop(1);
  // An invalid date still yields a path of the same depth, with "0000/00" in place of year and
  // month.
  const QDate d = DateReg.ToDate();
  return base + QLatin1Char('/') + (d.isValid() ? d.toString(QStringLiteral("yyyy/MM")) : QStringLiteral("0000/00")) + QLatin1Char('/') +
         QString::number(NumDoc);
}

// A missing record, a missing field and a null field are treated alike: an empty date and number 0
// go to the overload above, so the caller needs no checks of its own.
QString PlpFolder(const QString& Base, TFldsRec* Rec) {
  TFldRec* date = Rec ? Rec->FindField(QStringLiteral("DateReg")) : nullptr;
  TFldRec* num = Rec ? Rec->FindField(QStringLiteral("NumDoc")) : nullptr;
  return PlpFolder(Base, date && !date->IsNull() ? date->GetAsDateTime() : TDateTime(),
                   num && !num->IsNull() ? num->GetAsInteger() : 0);
}

// The requested name is tried once. If it is taken, the search drops it and goes on with
// "Документ1.tif", "Документ2.tif" and so on, so an existing file is not chosen as the target.
QString FreeMergeName(const QString& Folder, const QString& Name) {
  QString path = Folder + QLatin1Char('/') + Name + QStringLiteral(".tif");
  for (int n = 1; QFileInfo::exists(path); ++n) path = Folder + QStringLiteral("/Документ") + QString::number(n) + QStringLiteral(".tif");
  return path;
}

// Start is only the first number tried. The .bmp twin must be free as well, because Scan writes a
// temporary bitmap under the same number and then removes it.
QString FreeScanName(const QString& Folder, int Start) {
  int n = Start;
  QString path;
  // An earlier scan under the same number is never replaced.
  do path = Folder + QStringLiteral("/Документ_") + QString::number(n++) + QStringLiteral(".tif");
  while (QFileInfo::exists(path) || QFileInfo::exists(path.chopped(4) + QStringLiteral(".bmp")));
  return path;
}

// ---- TIFF ----

bool WriteMultiPageTiff(const QString& Path, const QList<QImage>& Images) {
  // encodeName turns the path into the file system's own encoding, which libtiff expects; a plain
  // UTF-16 or Latin-1 conversion could miss Cyrillic names.
  TIFF* t = TIFFOpen(QFile::encodeName(Path).constData(), "w");
  if (!t) return false;
  bool ok = true;
  const int pages = int(Images.size());
  for (int i = 0; i < pages && ok; ++i) {
    // The tags below declare three interleaved 8-bit samples per pixel, so each image is brought
    // to exactly that layout first, whatever its source format.
    const QImage img = Images.at(i).convertToFormat(QImage::Format_RGB888);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The default strip size is computed from the width, samples and depth already set, so this
    // call has to follow those tags.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // Page numbers count from zero: the second of three pages is stored as 1 of 3.
    TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages));
    // Rows are written one by one because QImage pads each row to a multiple of four bytes. A
    // 5-pixel row holds 15 bytes of data but takes 16 in memory, and libtiff reads only the 15.
    // The first failed row ends both loops.
    for (int y = 0; y < img.height() && ok; ++y)
      ok = TIFFWriteScanline(t, const_cast<uchar*>(img.constScanLine(y)), uint32_t(y), 0) >= 0;
    // Closes the current page and starts a new one; without it the next image's tags would land in
    // the same directory.
    ok = ok && TIFFWriteDirectory(t);
  }
  TIFFClose(t);
  return ok;
}

// Returns the pages in file order. A file that can't be opened gives an empty list, and a page
// that fails to decode is left out while reading goes on.
QList<QImage> ReadTiffPages(const QString& Path) {
  QList<QImage> pages;
  TIFF* t = TIFFOpen(QFile::encodeName(Path).constData(), "r");
  if (!t) return pages;
  do {
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    QImage img(int(w), int(h), QImage::Format_ARGB32);
    // libtiff packs red into the lowest byte of each pixel, while ARGB32 keeps blue there, so red
    // and blue are exchanged afterwards. The top-left orientation is asked for because the default
    // puts the bottom row first.
    if (TIFFReadRGBAImageOriented(t, w, h, reinterpret_cast<uint32_t*>(img.bits()), ORIENTATION_TOPLEFT, 0))
      pages << img.rgbSwapped();
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return pages;
}

// ---- scanning through SANE, loaded when present ----

namespace {

// These two structures mirror the C layout of the SANE interface, since its header is not
// included. Field order and types must stay as they are, because the library fills them directly.
struct SaneParameters {
  int format, last_frame, bytes_per_line, pixels_per_line, lines, depth;
};
struct SaneDevice {
  const char *name, *vendor, *model, *type;
};

// Binds the SANE functions at run time, so the program starts on machines without the library. It
// owns the library handle from construction on.
class TSaneBackend : public TScannerBackend {
public:
  explicit TSaneBackend(void* Lib) : FLib(Lib) {
    init = reinterpret_cast<decltype(init)>(dlsym(Lib, "sane_init"));
    exit_ = reinterpret_cast<decltype(exit_)>(dlsym(Lib, "sane_exit"));
    devices = reinterpret_cast<decltype(devices)>(dlsym(Lib, "sane_get_devices"));
    open = reinterpret_cast<decltype(open)>(dlsym(Lib, "sane_open"));
    close = reinterpret_cast<decltype(close)>(dlsym(Lib, "sane_close"));
    start = reinterpret_cast<decltype(start)>(dlsym(Lib, "sane_start"));
    params = reinterpret_cast<decltype(params)>(dlsym(Lib, "sane_get_parameters"));
    read = reinterpret_cast<decltype(read)>(dlsym(Lib, "sane_read"));
    cancel = reinterpret_cast<decltype(cancel)>(dlsym(Lib, "sane_cancel"));
    int version = 0;
    // The chain stops at the first missing function, so init runs only when all of them were
    // found. FOk therefore also means that sane_init succeeded and must be paired with sane_exit.
    FOk = init && exit_ && devices && open && close && start && params && read && cancel && init(&version, nullptr) == 0;
  }
  ~TSaneBackend() override {
    if (FOk) exit_();
    // Unloading comes last, as exit_ points into the library.
    dlclose(FLib);
  }
  bool Ok() const { return FOk; }
  QStringList Sources() override {
    QStringList out;
    // FNames and the returned captions are filled in step, so a row picked in the chooser is also
    // the index of the device name that Acquire opens. A failed query leaves both empty.
    FNames.clear();
    const SaneDevice** list = nullptr;
    // The 1 asks for local devices only; SANE status 0 means success. The array belongs to the
    // library and ends with a null pointer.
    if (devices(&list, 1) != 0 || !list) return out;
    for (int i = 0; list[i]; ++i) {
      FNames << QString::fromUtf8(list[i]->name);
      out << QString::fromUtf8(list[i]->vendor) + QLatin1Char(' ') + QString::fromUtf8(list[i]->model);
    }
    return out;
  }
  // Calls Image once for each frame, synchronously, before returning. True means the device was
  // opened, not that an image arrived.
  bool Acquire(int Source, const std::function<void(const QImage&)>& Image) override {
    // A new backend has no names yet. This matters when Scan uses a remembered source and so never
    // calls Sources itself.
    if (FNames.isEmpty()) Sources();
    if (Source < 0 || Source >= FNames.size()) return false;
    void* h = nullptr;
    if (open(FNames.at(Source).toUtf8().constData(), &h) != 0) return false;
    while (start(h) == 0) {
      SaneParameters p{};
      if (params(h, &p) != 0 || p.depth != 8) break;
      QByteArray data;
      unsigned char buf[65536];
      int len = 0;
      while (read(h, buf, int(sizeof buf), &len) == 0) data.append(reinterpret_cast<const char*>(buf), len);
      // The height comes from the bytes received, since SANE may report the line count as unknown.
      // With 7650 bytes per line, 25245000 bytes make 3300 lines. The zero check avoids a division
      // by zero.
      const int lines = p.bytes_per_line > 0 ? int(data.size() / p.bytes_per_line) : 0;
      const QImage::Format f = p.format == 0 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
      QImage img(reinterpret_cast<const uchar*>(data.constData()), p.pixels_per_line, lines, p.bytes_per_line, f);
      // The image above only borrows the buffer, which dies at the end of this pass, so the
      // callback gets a deep copy it may keep.
      Image(img.copy());
    }
    // SANE requires cancel to end a scan, and the handle is invalid after close, so the order is
    // fixed.
    cancel(h);
    close(h);
    return true;
  }

private:
  void* FLib;
  bool FOk = false;
  QStringList FNames;
  int (*init)(int*, void*) = nullptr;
  void (*exit_)() = nullptr;
  int (*devices)(const SaneDevice***, int) = nullptr;
  int (*open)(const char*, void**) = nullptr;
  void (*close)(void*) = nullptr;
  int (*start)(void*) = nullptr;
  int (*params)(void*, SaneParameters*) = nullptr;
  int (*read)(void*, unsigned char*, int, int*) = nullptr;
  void (*cancel)(void*) = nullptr;
};

// Returns null when the library is absent or unusable. In the second case the backend's destructor
// unloads the library again.
std::unique_ptr<TScannerBackend> LoadSane() {
  void* lib = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return nullptr;
  auto b = std::make_unique<TSaneBackend>(lib);
  if (!b->Ok()) return nullptr;
  return b;
}

}  // namespace

// The scanning code obtains its backend through this variable, so another factory can be assigned.
// Both callers accept an empty function and a null result as "no scanner".
std::function<std::unique_ptr<TScannerBackend>()> CreateScannerBackend = LoadSane;

TFormSelectSource::TFormSelectSource(const QStringList& Sources, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormSelectSource"));
  setWindowTitle(QStringLiteral("Выбор источника"));
  auto* v = new QVBoxLayout(this);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("List"));
  List->addItems(Sources);
  if (!Sources.isEmpty()) List->setCurrentRow(0);
  v->addWidget(List);
  auto* b = new QDialogButtonBox(this);
  b->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BtnOk"));
  b->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancel"));
  connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(b);
}

// Answers the row of the chosen source, or -1 when there is no backend, the dialog is cancelled or
// the list is empty.
int SelectTwainSource() {
  std::unique_ptr<TScannerBackend> backend = CreateScannerBackend ? CreateScannerBackend() : nullptr;
  if (!backend) return -1;
  TFormSelectSource dlg(backend->Sources());
  if (dlg.exec() != QDialog::Accepted) return -1;
  return dlg.List->currentRow();
}

// ---- merge dialog ----

TfFileConcat::TfFileConcat(const QStringList& Files, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("fFileConcat"));
  setWindowTitle(QStringLiteral("Объединить файлы"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Порядок листов:"), this));
  auto* h = new QHBoxLayout;
  LFiles = new QListWidget(this);
  LFiles->setObjectName(QStringLiteral("LFiles"));
  LFiles->addItems(Files);
  if (!Files.isEmpty()) LFiles->setCurrentRow(0);
  h->addWidget(LFiles, 1);
  auto* buttons = new QVBoxLayout;
  // Creates a button, ties it to a member function and places it in the column, so the order of
  // the calls below is the order on screen.
  const auto button = [&](const char* Name, const char* Caption, void (TfFileConcat::*Slot)()) {
    auto* b = new QPushButton(QString::fromUtf8(Caption), this);
    b->setObjectName(QString::fromLatin1(Name));
    connect(b, &QPushButton::clicked, this, Slot);
    buttons->addWidget(b);
  };
  button("BtnUp", "Выше", &TfFileConcat::MoveUp);
  button("BtnDown", "Ниже", &TfFileConcat::MoveDown);
  button("BtnRemove", "Убрать", &TfFileConcat::RemoveSelected);
  buttons->addStretch();
  h->addLayout(buttons);
  v->addLayout(h);
  v->addWidget(new QLabel(QStringLiteral("Имя файла"), this));
  EName = new QLineEdit(QStringLiteral("Документ"), this);
  EName->setObjectName(QStringLiteral("EName"));
  v->addWidget(EName);
  CbDelete = new QCheckBox(QStringLiteral("Удалять исходные файлы"), this);
  CbDelete->setObjectName(QStringLiteral("CbDelete"));
  v->addWidget(CbDelete);
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  b->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
  connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(b);
}

// The order of the rows is the page order of the merged file.
QStringList TfFileConcat::Files() const {
  QStringList out;
  for (int i = 0; i < LFiles->count(); ++i) out << LFiles->item(i)->text();
  return out;
}

void TfFileConcat::MoveUp() {
  const int r = LFiles->currentRow();
  if (r <= 0) return;
  // takeItem runs before the insertion, so the indices refer to the shortened list. The current
  // row is then set again so repeated clicks keep moving the same file.
  LFiles->insertItem(r - 1, LFiles->takeItem(r));
  LFiles->setCurrentRow(r - 1);
}

void TfFileConcat::MoveDown() {
  const int r = LFiles->currentRow();
  if (r < 0 || r >= LFiles->count() - 1) return;
  // After the removal, r + 1 is the place behind the old neighbour: from A, B, C with r = 0,
  // taking A leaves B, C, and inserting at 1 gives B, A, C.
  LFiles->insertItem(r + 1, LFiles->takeItem(r));
  LFiles->setCurrentRow(r + 1);
}

void TfFileConcat::RemoveSelected() {
  // The last row can't be removed, so a list that had files never becomes empty. Only the row
  // goes; the file on disk stays.
  if (LFiles->count() <= 1 || LFiles->currentRow() < 0) return;
  // takeItem hands ownership to the caller, hence the delete.
  delete LFiles->takeItem(LFiles->currentRow());
}

// ---- the page ----

TFormFileList::TFormFileList(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Список файлов"));
  WritesRecord = false;
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  auto* bars = new QHBoxLayout;
  TbOperations = new QToolBar(QStringLiteral("Операции"), w);
  TbOperations->setObjectName(QStringLiteral("TbOperations"));
  BtnScan = TbOperations->addAction(QStringLiteral("Сканировать"));
  BtnScan->setObjectName(QStringLiteral("BtnScan"));
  BtnScan->setProperty("tag", 1);
  BtnConcat = TbOperations->addAction(QStringLiteral("Объединить"));
  BtnConcat->setObjectName(QStringLiteral("BtnConcat"));
  BtnConcat->setProperty("tag", 2);
  BtnDelete = TbOperations->addAction(QStringLiteral("Удалить"));
  BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
  BtnDelete->setProperty("tag", 3);
  // This action has no tag and is outside the action set, so UpdateCommands never disables it; it
  // disappears only with its toolbar.
  QAction* all = TbOperations->addAction(QStringLiteral("Выделить все"));
  all->setObjectName(QStringLiteral("BtnSelectAll"));
  bars->addWidget(TbOperations);
  TbView = new QToolBar(QStringLiteral("Вид"), w);
  TbView->setObjectName(QStringLiteral("TbView"));
  int style = 0;
  for (const char* caption : {"Крупные значки", "Мелкие значки", "Список", "Таблица"}) {
    QAction* a = TbView->addAction(QString::fromUtf8(caption));
    a->setObjectName(QStringLiteral("BtnView") + QString::number(style));
    // style is captured by value, so each button keeps its own number while the loop variable
    // moves on.
    connect(a, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    ++style;
  }
  bars->addWidget(TbView);
  bars->addStretch();
  v->addLayout(bars);
  EPath = new QLineEdit(w);
  EPath->setObjectName(QStringLiteral("EPath"));
  EPath->setReadOnly(true);
  v->addWidget(EPath);
  FModel = new QFileSystemModel(this);
  FModel->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  List = new QListView(w);
  List->setObjectName(QStringLiteral("List"));
  List->setModel(FModel);
  List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->addWidget(List, 1);
  AddControl(w, 1);
  if (PanelBtn) PanelBtn->hide();

  connect(BtnScan, &QAction::triggered, this, [this] { Scan(); });
  connect(BtnConcat, &QAction::triggered, this, [this] { Concat(); });
  connect(BtnDelete, &QAction::triggered, this, [this] { DeleteFiles(); });
  connect(all, &QAction::triggered, List, &QListView::selectAll);
  FActions = MakeActionSet({1, 2, 3});
  SetViewStyle(0);
}

TFormFileList::~TFormFileList() {
  // A page that never got a folder never read its stored style, and saving now would replace the
  // user's choice with the default 0.
  if (!FStyleLoaded) return;
  if (TAmbIniFile* ini = UserSettingsFile()) {
    // Style 0 is also the default when reading, so it is stored by removing the key.
    if (FViewStyle == 0)
      ini->DeleteKey(SettingsSection(), QStringLiteral("IdStyle"));
    else
      ini->WriteInteger(SettingsSection(), QStringLiteral("IdStyle"), FViewStyle);
  }
}

QString TFormFileList::SettingsSection() const { return QStringLiteral("FormFileList") + FSubType; }

void TFormFileList::SetFolder(const QString& Path) {
  FFolder = Path;
  EPath->setText(QDir::toNativeSeparators(Path));
  // The stored style is read with the first folder only; later folders keep the view in use.
  if (!FStyleLoaded) {
    FStyleLoaded = true;
    if (TAmbIniFile* ini = UserSettingsFile()) SetViewStyle(ini->ReadInteger(SettingsSection(), QStringLiteral("IdStyle"), 0));
  }
  // mkpath creates missing parents and succeeds if the folder exists. On failure the view is
  // detached from the model, so it doesn't show the files of another folder.
  if (!QDir().mkpath(Path)) {
    ShowMessage(QStringLiteral("Невозможно создать папку \"") + Path + QStringLiteral("\"."));
    List->setRootIndex(QModelIndex());
    FModel->setRootPath(QString());
    List->setModel(nullptr);
    return;
  }
  // An earlier failure may have detached the model. It must be back before the root index is set,
  // because setModel resets the root.
  List->setModel(FModel);
  List->setRootIndex(FModel->setRootPath(Path));
}

void TFormFileList::SetActionSet(const TActionSet& Set) {
  FActions = Set;
  UpdateCommands();
}

void TFormFileList::SetMode(int Value) {
  TChildFormAvto::SetMode(Value);
  UpdateCommands();
}

// Scanning and deleting need both their permission and an edit mode, while merging needs only its
// permission. Permission 3 also governs the whole toolbar: without it the other commands are
// hidden even if allowed.
void TFormFileList::UpdateCommands() {
  const bool edit = IsEditMode(Mode);
  BtnScan->setEnabled(FActions.test(1) && edit);
  BtnConcat->setEnabled(FActions.test(2));
  BtnDelete->setEnabled(FActions.test(3) && edit);
  TbOperations->setVisible(FActions.test(3));
  List->setEditTriggers(FActions.test(3) && edit ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
  // Renaming in place needs an edit trigger on the view and a writable model, so both follow the
  // same condition.
  FModel->setReadOnly(!(FActions.test(3) && edit));
}

void TFormFileList::SetViewStyle(int Style) {
  // The value may come from the settings file, so it is limited to the four known styles; a stored
  // 7 becomes 3.
  FViewStyle = qBound(0, Style, 3);
  List->setViewMode(FViewStyle == 0 ? QListView::IconMode : QListView::ListMode);
  List->setIconSize(FViewStyle == 0 ? QSize(48, 48) : QSize(16, 16));
  List->setFlow(FViewStyle == 1 ? QListView::LeftToRight : QListView::TopToBottom);
  List->setWrapping(FViewStyle <= 1);
}

QStringList TFormFileList::FileNames() const {
  // Reads the disk rather than the model, which loads in the background and may lag behind a file
  // just written.
  QStringList names = QDir(FFolder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  return names;
}

QStringList TFormFileList::SelectedFiles() const {
  QStringList out;
  if (!List->selectionModel()) return out;
  for (const QModelIndex& i : List->selectionModel()->selectedIndexes()) {
    const QFileInfo fi = FModel->fileInfo(i);
    if (fi.isFile()) out << fi.fileName();
  }
  // Sorting makes the result independent of the order of clicking, which gives the merge dialog a
  // stable starting order.
  out.sort();
  return out;
}

void TFormFileList::SelectFiles(const QStringList& Names) {
  List->clearSelection();
  for (const QString& n : Names) {
    const QModelIndex i = FModel->index(FFolder + QLatin1Char('/') + n);
    // Names the model doesn't find are skipped.
    if (i.isValid()) List->selectionModel()->select(i, QItemSelectionModel::Select);
  }
}

void TFormFileList::Scan() {
  std::unique_ptr<TScannerBackend> backend = CreateScannerBackend ? CreateScannerBackend() : nullptr;
  if (!backend) {
    ShowMessage(QStringLiteral("Драйвер Twain не инсталлирован!"));
    return;
  }
  // The page may stand outside paydoc's workstation: no kept choice then.
  TPaySection* section = nullptr;
  try {
    section = PaySection();
  } catch (const EAmbError&) {
  }
  int source = section ? section->DefTwainSource : -1;
  if (source == -1) {
    TFormSelectSource dlg(backend->Sources(), this);
    source = dlg.exec() == QDialog::Accepted ? dlg.List->currentRow() : -1;
    // A cancelled dialog stores -1, so the next scan asks again; a chosen row is reused without
    // asking.
    if (section) section->DefTwainSource = source;
  }
  if (source == -1) return;
  backend->Acquire(source, [this](const QImage& Image) {
    // The file count is only a starting guess: with four files in the folder the search begins at
    // "Документ_4". It is taken anew for each image, so the pages of one run become separate
    // files.
    const QString tif = FreeScanName(FFolder, int(FileNames().size()));
    const QString bmp = tif.chopped(4) + QStringLiteral(".bmp");
    Image.save(bmp, "BMP");
    const QImage loaded(bmp);
    // The page is written from the bitmap read back from disk, or from the image in memory when
    // that can't be loaded.
    WriteMultiPageTiff(tif, {loaded.isNull() ? Image : loaded});
    QFile::remove(bmp);
    ShowMessage(QStringLiteral("Образ документа сохранен как - ") + QDir::toNativeSeparators(tif));
  });
}

void TFormFileList::Concat() {
  QStringList source = SelectedFiles();
  // With nothing selected the whole folder is offered. Only names ending in .tif in either case go
  // on to the dialog; ".tiff" does not match.
  if (source.isEmpty()) source = FileNames();
  QStringList tiffs;
  for (const QString& f : source)
    if (f.endsWith(QStringLiteral(".TIF"), Qt::CaseInsensitive)) tiffs << f;
  TfFileConcat dlg(tiffs, this);
  if (dlg.exec() != QDialog::Accepted) return;
  QList<QImage> pages;
  for (const QString& f : dlg.Files()) {
    const QString path = FFolder + QLatin1Char('/') + f;
    pages << ReadTiffPages(path);
    if (dlg.CbDelete->isChecked()) QFile::remove(path);
  }
  if (pages.isEmpty()) return;
  WriteMultiPageTiff(FreeMergeName(FFolder, dlg.EName->text().trimmed()), pages);
}

void TFormFileList::DeleteFiles() {
  QStringList files = SelectedFiles();
  // An empty selection means every file, but only after a confirmation.
  if (files.isEmpty()) {
    files = FileNames();
    if (files.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("Нет отмеченных файлов! Выполнить операцию для всех файлов?"), QStringLiteral("Вопрос"), false)) return;
  }
  // Files go to the system trash rather than being erased.
  for (const QString& f : files) QFile::moveToTrash(FFolder + QLatin1Char('/') + f);
}

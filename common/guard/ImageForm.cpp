/*
 * Lists an object's pictures from EngImage and shows, loads, prints and stores one at a time. The
 * grid passes an action code to ShowObjectImage, which prepares a single reused window and runs it
 * modally. Prepare reads the row, ShowPicture turns Bytes and Kind into Drawn and Natural, and
 * zooming and printing work from those two. Loading a file changes only the window's fields. The
 * database is written when the window closes with OK: CloseQuery then calls Store, and a failed
 * Store refuses the closing.
 */
#include "ImageForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngTransaction.h"
#include "FldRec.h"
#include "MSBlob.h"
#include "MetafilePicture.h"
#include "OfficeConvert.h"
#include "PreviewForm.h"
#include "PrinterBackend.h"
#include "PrinterPreview.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "SystemPrinter.h"
#include "WaitCursor.h"
#include "WindowActions.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Fits the page; the last letter is Latin.
const QString kFitPage = QStringLiteral("по страниц") + QLatin1Char('e');

const QString kImageCfg = QStringLiteral("Image");

// Binds a blob to the Page column of the row whose KeyImg is Key. The transfer is left to the
// caller: Prepare calls Load on it, Store calls Save.
std::unique_ptr<TMSBlob> Blob(int Key) {
  std::unique_ptr<TMSBlob> b(TMSBlob::CreateWith(nullptr, true, QStringLiteral("KeyImg"), QStringLiteral("Page"), QStringLiteral("EngImage"),
                                                 CurrentDatabaseName()));
  b->KeyValue = Variant(Key);
  return b;
}

}  // namespace

// Goes by the name alone and does not look into the file. Only the part after the last dot counts,
// so "plan.v2.Emf" gives 2. The number decides in ShowPicture how the bytes are decoded.
int ImageKindOfFile(const QString& FileName) {
  const QString ext = QFileInfo(FileName).suffix().toUpper();
  if (ext == QLatin1String("BMP")) return 0;
  if (ext == QLatin1String("ICO")) return 1;
  if (ext == QLatin1String("EMF")) return 2;
  if (ext == QLatin1String("WMF")) return 3;
  return -1;
}

QString ImageKindExt(int Kind) {
  static const char* const kExt[] = {".bmp", ".ico", ".emf", ".wmf"};
  // The range check keeps the index inside the table; a kind outside 0 to 3 gives an empty string.
  return Kind >= 0 && Kind <= 3 ? QLatin1String(kExt[Kind]) : QString();
}

// Multiplies before dividing, because whole-number division first would give 0 for small
// percentages. Fractions are dropped: 333 x 200 at 50 percent gives 166 x 100.
QSize ZoomedSize(QSize Natural, int Zoom) { return {Natural.width() * Zoom / 100, Natural.height() * Zoom / 100}; }

TRepCfg* RegisterImageConfig() { return RegisterRepCfg(kImageCfg, {.Caption = U("Схема объекта")}); }

TImageForm::TImageForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("ImageForm"));
  auto* l = new QVBoxLayout(this);
  auto* tools = new QWidget(this);
  auto* tl = new QHBoxLayout(tools);
  tl->setContentsMargins(0, 0, 0, 0);
  BtnLoad = new QPushButton(U("Загрузить"), tools);
  BtnLoad->setObjectName(QStringLiteral("BtnLoad"));
  BtnLoad->setToolTip(U("Загрузить рисунок из файла"));
  BtnSaveToFile = new QPushButton(U("Сохранить"), tools);
  BtnSaveToFile->setObjectName(QStringLiteral("BtnSaveToFile"));
  BtnSaveToFile->setToolTip(U("Сохранить рисунок в файл"));
  cbZoom = new QComboBox(tools);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  cbZoom->setEditable(true);
  cbZoom->addItems({kFitPage, QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("80"), QStringLiteral("100"),
                    QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("175"), QStringLiteral("200"), QStringLiteral("250")});
  tl->addWidget(BtnLoad);
  tl->addWidget(BtnSaveToFile);
  tl->addWidget(new QLabel(U("Масштаб просмотра (%):"), tools));
  tl->addWidget(cbZoom);
  BtnPrint = new QPushButton(U("Печать"), tools);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnPrint->setToolTip(U("Печать"));
  tl->addWidget(BtnPrint);
  tl->addStretch(1);
  Menu = new QMenuBar(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  QMenu* file = Menu->addMenu(U("Файл"));
  QAction* load = file->addAction(U("Загрузить из файла"));
  load->setObjectName(QStringLiteral("nLoad"));
  QAction* print = Menu->addMenu(U("Печать"))->addAction(U("Печать рисунка"));
  print->setObjectName(QStringLiteral("nPrint"));
  QMenu* setup = Menu->addMenu(U("Настройка"));
  QAction* printer = setup->addAction(U("Настройка принтера"));
  printer->setObjectName(QStringLiteral("nPrinterSetup"));
  QAction* config = setup->addAction(U("Настройка печати"));
  config->setObjectName(QStringLiteral("nPrintSetup"));
  l->setMenuBar(Menu);
  l->addWidget(tools);
  Scroll = new QScrollArea(this);
  Scroll->setObjectName(QStringLiteral("Scroll"));
  Scroll->setBackgroundRole(QPalette::Base);
  Scroll->setStyleSheet(QStringLiteral("background: white"));
  Picture = new QLabel(Scroll);
  Picture->setObjectName(QStringLiteral("Picture"));
  // Zooming relies on this: the label stretches its pixmap to its own size, so ApplyZoom only has
  // to resize the label and never redraws the picture.
  Picture->setScaledContents(true);
  Scroll->setWidget(Picture);
  l->addWidget(Scroll, 1);
  auto* bottom = new QWidget(this);
  auto* bl = new QHBoxLayout(bottom);
  bl->setContentsMargins(0, 0, 0, 0);
  BtnCancel = new QPushButton(U("Отказ"), bottom);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  eDate = new TDateEdit(bottom);
  eDate->setObjectName(QStringLiteral("eDate"));
  eComm = new QLineEdit(bottom);
  eComm->setObjectName(QStringLiteral("eComm"));
  BtnOk = new QPushButton(U("Применить"), bottom);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  bl->addWidget(BtnCancel);
  bl->addWidget(new QLabel(U("Дата:"), bottom));
  bl->addWidget(eDate);
  bl->addWidget(new QLabel(U("Описание:"), bottom));
  bl->addWidget(eComm, 1);
  bl->addWidget(BtnOk);
  l->addWidget(bottom);
  // Both buttons end the modal run through their result; CloseQuery stores only on mrOk, so Cancel
  // drops a loaded picture and edited texts.
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
  connect(BtnLoad, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
    if (!name.isEmpty()) LoadFile(name);
  });
  connect(load, &QAction::triggered, BtnLoad, &QPushButton::click);
  connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintPicture(); });
  connect(print, &QAction::triggered, this, [this] { PrintPicture(); });
  connect(printer, &QAction::triggered, this, [this] {
    // The dialog works on a local value, and the printer gets it only when the dialog is accepted.
    TPrintJobSettings settings = SystemPrinter().Settings();
    if (PrinterBackend()->SetupDialog(this, settings)) SystemPrinter().ApplySettings(settings);
  });
  connect(config, &QAction::triggered, this, [] { RegisterImageConfig()->Setup(); });
  connect(BtnSaveToFile, &QPushButton::clicked, this, [this] {
    const QString ext = ImageKindExt(Kind);
    QString name = QFileDialog::getSaveFileName(this, QString(), QString(), QLatin1Char('*') + ext);
    if (name.isEmpty()) return;
    // A name typed without an extension gets the one of the current kind: "plan" with Kind 2
    // becomes "plan.emf". A name that has an extension keeps it.
    if (QFileInfo(name).suffix().isEmpty()) name += ext;
    SaveFile(name);
  });
  connect(cbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyZoom(cbZoom->currentText()); });
  // The activated signal comes from the user's choice only, so the setCurrentText calls in this
  // class do not run ApplyZoom again.
  connect(cbZoom, qOverload<int>(&QComboBox::activated), this, [this](int Index) { ApplyZoom(cbZoom->itemText(Index)); });
  resize(800, 600);
}

// The window is reused between calls, so every field of the previous picture is reset before
// anything is read. A failure to read is reported here and returned as false.
bool TImageForm::Prepare(int AMode, int AObjKey, int AImgKey) {
  Mode = AMode;
  ObjKey = AObjKey;
  ImgKey = AImgKey;
  NewPicture = false;
  Bytes.clear();
  Natural = QSize();
  Kind = 0;
  // No kind has the number -1, so until a row is read the comparison with Kind in Store finds a
  // difference.
  ReadKind = -1;
  FReadComm.clear();
  FReadDate = TDateTime::Today();
  const bool editable = Mode != actView;
  BtnOk->setEnabled(editable);
  eDate->setEnabled(editable);
  eComm->setEnabled(editable);
  bool ok = true;
  if (Mode != actAdd) {
    try {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      RunQueryLines(&q, true, {QStringLiteral("SELECT DateReg, Comm, ImageKind FROM EngImage WHERE KeyImg=") + SqlIntLiteral(ImgKey)});
      // A row that is no longer there is thrown into the same handler as a database error or an
      // undecodable picture; the exception has no text because the handler builds the message.
      if (q.IsEmpty()) throw EAmbError(QString());
      FReadDate = q.Fields(0)->IsNull() ? TDateTime() : q.Fields(0)->AsDateTime();
      FReadComm = q.Fields(1)->AsString();
      Kind = ReadKind = q.Fields(2)->AsInteger();
      q.Close();
      auto blob = Blob(ImgKey);
      blob->Load();
      // Bytes keeps its own hold on the data, so the blob can go at the end of this block.
      Bytes = blob->Stream()->data();
      if (!ShowPicture()) throw EAmbError(QString());
    } catch (...) {
      ShowMessage(FWhy.isEmpty() ? U("Ошибка чтения рисунка.") : U("Ошибка чтения рисунка.\n") + FWhy);
      ok = false;
    }
  }
  if (Mode == actCopy) ReadKind = -1;
  // Indexed by the action code, with empty strings for codes that have no title here, so the order
  // must follow the act constants. The check below keeps other codes out of the table.
  static const char* const kModes[] = {"", "Добавление.", "Изменение.", "Удаление.", "Просмотр.", "", "", "", "Копирование."};
  setWindowTitle(U("Просмотр рисунков. ") + (Mode >= 0 && Mode <= 8 ? U(kModes[Mode]) : QString()));
  eDate->SetDate(FReadDate);
  eComm->setText(FReadComm);
  // There are no bytes yet, so this call clears the picture left in the window by its previous
  // use.
  if (Mode == actAdd) ShowPicture();
  // Sets the text only. ShowPicture has already given the label the natural size, which is what
  // 100 percent means.
  cbZoom->setCurrentText(QStringLiteral("100"));
  return ok;
}

// Empty Bytes count as success with nothing to show. Bytes that cannot be decoded also leave Drawn
// null and the label empty, so a caller that wants the former picture back must restore Bytes and
// Kind and call again.
bool TImageForm::ShowPicture() {
  QImage image;
  bool ok = true;
  FWhy.clear();
  if (!Bytes.isEmpty()) {
    if (Kind == 2 || Kind == 3) {
      try {
        // The office program, where it draws, takes a few seconds.
        TWaitCursor wait;
        image = DrawMetafile(Bytes);
      } catch (const EOfficeMissing& e) {
        FWhy = e.Message();
        ok = false;
      } catch (const EOfficeConvert&) {
        ok = false;
      }
    } else {
      // No format is named, so Qt recognises it from the content.
      ok = image.loadFromData(Bytes);
    }
  }
  Drawn = image;
  Natural = image.isNull() ? QSize() : image.size();
  Picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  // A newly shown picture starts at its natural size, whatever zoom the former one had.
  Picture->resize(Natural);
  return ok;
}

bool TImageForm::LoadFile(const QString& FileName) {
  const int kind = ImageKindOfFile(FileName);
  if (kind < 0) {
    ShowMessage(U("Работа с файлами данного типа невозможна."));
    return false;
  }
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(U("Ошибка при загрузке файла ") + FileName);
    return false;
  }
  const QByteArray bytes = f.readAll();
  // The old bytes and kind are kept because ShowPicture reads the members themselves, so the new
  // ones have to be put in place before they can be tried.
  const QByteArray oldBytes = Bytes;
  const int oldKind = Kind;
  Bytes = bytes;
  Kind = kind;
  if (!ShowPicture()) {
    // The picture shown before stays, and so does what will be stored.
    const QString why = FWhy;
    // ShowPicture clears FWhy at its start, which is why the reason was copied before the old
    // picture is drawn again.
    Bytes = oldBytes;
    Kind = oldKind;
    ShowPicture();
    ShowMessage(U("Ошибка при загрузке файла ") + FileName + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
    return false;
  }
  cbZoom->setCurrentText(QStringLiteral("100"));
  // Set only after the picture has been drawn, and read by Store to decide whether the Page column
  // is written.
  NewPicture = true;
  return true;
}

// Writes Bytes as they were loaded, not the drawn image, so a metafile stays a metafile and the
// zoom has no effect on the file. A write shorter than Bytes counts as a failure.
bool TImageForm::SaveFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size()) {
    ShowMessage(U("Не могу сохранить файл: ") + FileName);
    return false;
  }
  return true;
}

bool TImageForm::ApplyZoom(const QString& Text) {
  int zoom = 0;
  if (Text == kFitPage) {
    zoom = FitPageZoom();
  } else {
    bool ok = false;
    // Blanks around the number are accepted, but "100%" or "1.5" is refused and the size shown
    // stays as it was.
    zoom = Text.trimmed().toInt(&ok);
    if (!ok) {
      ShowMessage(U("Необходимо ввести целое число!"));
      return false;
    }
  }
  // The percentage is taken of Natural and not of the present size, so zooms do not add up: a
  // picture 200 wide is 100 wide at 50 and 200 again at 100.
  Picture->resize(ZoomedSize(Natural, zoom));
  // After a fit the box shows the number found in place of the words.
  cbZoom->setCurrentText(QString::number(zoom));
  return true;
}

int TImageForm::FitPageZoom() {
  // Also keeps the divisions below from dividing by zero.
  if (Natural.isEmpty()) return 100;
  const TRepCfg* cfg = RegisterImageConfig();
  TPrinterPreview* printer = PreviewPrinter();
  // The picture prints at its shown size turned into printer units, so it is compared in them.
  const double w = printer->GetPageWidth() - 2.0 * LayoutUnitsToPrinterX(cfg->LMargin);
  // The top margin is taken off twice, once for the bottom, as the left margin is for the width.
  const double h = printer->GetPageHeight() - 2.0 * LayoutUnitsToPrinterY(cfg->TMargin);
  // The tighter direction decides. With 4000 x 6000 units free and a picture of 2000 x 1500 units
  // the ratios are 2 and 4, so the zoom is 200.
  const double zoom = std::min(w / ScreenToPrinterX(Natural.width()), h / ScreenToPrinterY(Natural.height())) * 100;
  // Rounds to the nearest whole percent. The floor of 1 keeps a huge picture, or margins that
  // leave no room, from giving a zoom of 0 or less.
  return std::max(1, int(zoom + 0.5));
}

bool TImageForm::PrintPicture() {
  if (Drawn.isNull() || PrinterUnavailable()) return false;
  const TRepCfg* cfg = RegisterImageConfig();
  TPrinterPreview* printer = PreviewPrinter();
  TRepCfgPrinterScope scope(*cfg);
  printer->BeginDoc();
  // The size comes from the label, so the zoom chosen on screen is also the zoom on paper. The
  // pixels come from Drawn and are not taken from the stretched label.
  const QRect target(LayoutUnitsToPrinterX(cfg->LMargin), LayoutUnitsToPrinterY(cfg->TMargin), ScreenToPrinterX(Picture->width()),
                     ScreenToPrinterY(Picture->height()));
  printer->GetCanvas()->drawImage(target, Drawn);
  printer->EndDoc();
  return true;
}

bool TImageForm::Store() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The key is kept in a local until the transaction has succeeded; ImgKey must not take the
  // number of a row that was rolled back.
  int key = ImgKey;
  const bool done = RunEngTransaction(&q, [&] {
    if (Mode == actDelete) {
      RunQueryLines(&q, false, {QStringLiteral("DELETE FROM EngImage WHERE KeyImg=") + SqlIntLiteral(ImgKey)});
      return true;
    }
    if (Mode == actAdd || Mode == actCopy) {
      // The row is made only now: a cancelled or failed add leaves nothing behind.
      RunQueryLines(&q, true, {QStringLiteral("INSERT INTO EngImage (Page) VALUES (NULL) RETURNING KeyImg")});
      // RETURNING yields a result set, hence the true passed above, as for a SELECT. The new key
      // is read from it and the query closed before the same query runs the UPDATE.
      key = q.Fields(0)->AsInteger();
      q.Close();
    }
    // Only LoadFile sets this flag, so changing just the date or the comment does not send the
    // picture again.
    if (NewPicture) {
      auto blob = Blob(key);
      QBuffer* stream = blob->Stream();
      // QBuffer ignores setData while it is open, so it is closed first and opened again for Save.
      stream->close();
      stream->setData(Bytes);
      stream->open(QIODevice::ReadWrite);
      blob->Save(true);
    }
    eDate->PostText();
    // An unchanged row is not updated. A new row must get here whatever its values, because the
    // INSERT does not set MainCode, and without that the object's list would not find it.
    if (eDate->Date() != FReadDate || eComm->text() != FReadComm || Kind != ReadKind || Mode == actCopy || Mode == actAdd) {
      RunQueryLines(&q, false,
                    {QStringLiteral("UPDATE EngImage SET DateReg=") + (eDate->Date().IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(eDate->Date())) +
                     QStringLiteral(", Comm=") + SqlStrLiteral(eComm->text()) + QStringLiteral(", MainCode=") + SqlIntLiteral(ObjKey) +
                     QStringLiteral(", ImageKind=") + SqlIntLiteral(Kind) + QStringLiteral(" WHERE KeyImg=") + SqlIntLiteral(key)});
    }
    return true;
  });
  if (done) ImgKey = key;
  return done;
}

void TImageForm::CloseQuery(bool& CanClose) {
  // The base class decides first; if it refuses the closing, nothing is stored.
  TAmbForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk && Mode != actView) CanClose = Store();
}

bool ShowObjectImage(int Mode, int ObjKey, int& ImgKey, QWidget* Parent) {
  // QPointer becomes null when the parent of the first call destroys the window, and the next call
  // then makes a new one; a plain pointer would be left dangling.
  static QPointer<TImageForm> form;
  if (!form) form = new TImageForm(Parent);
  form->Prepare(Mode, ObjKey, ImgKey);
  if (form->ShowModal() != mrOk) return false;
  ImgKey = form->ImgKey;
  return true;
}

TImageGrid::TImageGrid(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("ImageGrid"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // KeyImg is not a column of the list, but BuildQuery must select it: the commands and the search
  // after reopening go by it.
  KeyFields = QStringLiteral("KeyImg");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  CollectActions();
}

void TImageGrid::GetColumns(QStringList& List) {
  List.clear();
  List << U("Дата;DateReg;8") << U("Описание;Comm;70");
}

void TImageGrid::BuildQuery() {
  TGridToolBar::BuildQuery();
  // A master record, where there is one, replaces the object; without it the ObjKey set from
  // outside is used.
  if (MasterRecord) ObjKey = FieldIntOf(MasterRecord, QStringLiteral("ObjKey"));
  qSelect->SQL().Assign({QStringLiteral("SELECT KeyImg, DateReg, Comm FROM EngImage WHERE MainCode=") + SqlIntLiteral(ObjKey) +
                         QStringLiteral(" ORDER BY DateReg, Comm")});
}

bool TImageGrid::ExecuteAction(int Action) {
  if (Action == actAdd || Action == actChange || Action == actDelete || Action == actView || Action == actCopy) {
    int key = Action == actAdd ? 0 : CurrentKey().ToInt();
    // Key 0 means there is no current row to work on.
    if (Action != actAdd && key == 0) return false;
    if (!ShowObjectImage(Action, ObjKey, key, this)) return false;
    Reopen();
    // Must follow Reopen, which rereads the list. For an added row key already holds the new
    // number, written through the reference; after a deletion there is no row to look for.
    if (Action != actDelete && GetDataSet()->Active()) GetDataSet()->Locate(QStringLiteral("KeyImg"), Variant(key), 0);
    DoDataChanged();
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}

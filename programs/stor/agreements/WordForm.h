#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCustomAgrTypeRC;
class TDefParForm;
class TFldEdit;

// The edit window of a record that carries a text document: an agreement text (AgrDoc) or a
// template (AgrMaket). The document follows the window's mode and is written on OK only when a
// file was loaded, the document changed or the record is a copy.
class TWordForm : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TWordForm(QWidget* Parent = nullptr);

  QPushButton* BtnText;
  TCustomAgrTypeRC* TypeRef = nullptr;
  bool FileOpened = false;
  bool IsDocument = false;
  // The row a copy starts from, when the caller knows it (else the list's current row).
  int SourceKey = 0;

  virtual void SetAgrType(TCustomAgrTypeRC* Ref) { TypeRef = Ref; }
  virtual void SaveText(const QString& Table, const QString& BlobField, const QString& KeyField);
  QString GetDocumentCaption();
  void OpenDocument();
  void BtnTextClick();
  // "Открыть": a .docx, or a .doc the office program converts, becomes the document.
  bool LoadFile(QString& Folder);

  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void DoClosed() override;
  void FormShow() override;

protected:
  int OwnKey();
  QString KeyField() const { return IsDocument ? QStringLiteral("KeyAgrDoc") : QStringLiteral("KeyMkt"); }
  int FRequestedMode = 0;
};

// "Текст": one text of an agreement, made from a template or loaded from a file.
class TWordDocForm : public TWordForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TWordDocForm(QWidget* Parent = nullptr);
  ~TWordDocForm() override;

  QPushButton* BtnMaket;
  QPushButton* BtnBrowse;
  TFldEdit* EDate;
  TFldEdit* EComm;
  QComboBox* eTemplate;
  // Opens the type's template list as a chooser.
  QToolButton* eTemplateButton;
  QString LastDir;

  void SetupForType(int Mode, TFldsRec* Agreement, TCustomAgrTypeRC* Ref, TFldsRec* Rec);
  void BtnMaketClick();
  void BtnBrowseClick();
  void eTemplateAfterCloseUp();
  void eTemplateButtonClick();
  bool HasUnfilledParams();

  void BindControls() override;
  void FormShow() override;

private:
  int RecordMktCode();
  void FillTemplates();
  // The stored text may be replaced by a text of template Chosen: asked when one is stored.
  bool MayChangeTemplate(int Chosen);
};

// When on, making a text from a template first asks about empty parameter values (off in every
// program).
extern bool GlbCheckUnfilledParams;

// "Шаблоны": a template of an agreement type with the tree of the parameters it may hold.
class TMaketForm : public TWordForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TMaketForm(QWidget* Parent = nullptr);

  QLineEdit* eType;
  TFldEdit* eName;
  QCheckBox* chkDefault;
  TDefParForm* Tree;
  QPushButton* BtnBrowse;

  void SetAgrType(TCustomAgrTypeRC* Ref) override;
  // The names of the parameters the template holds, marked by story, then the document.
  void SaveText(const QString& Table, const QString& BlobField, const QString& KeyField) override;
  void BtnBrowseClick();
  // Ctrl+W and the double click: the marker of the chosen parameter, to be pasted.
  void InsertSelectedParam();

  void BindControls() override;
  void ApplyModeToControls() override;
  void RecordChanged() override;
  // The type's default follows "Использовать по умолчанию", under the key the template is stored with.
  void AfterSave(int SaveMode, TFldsRec* Rec) override;

protected:
  bool FormKeyDown(QKeyEvent* Event) override;
};

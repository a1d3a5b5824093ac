#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "FldComboBox.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;
class TGridPlMessageLog;
class TPlMessageRec;

// A combo whose choices are filled when it drops down.
class TMesLookupCombo : public TFldComboBox {
  Q_OBJECT
public:
  using TFldComboBox::TFldComboBox;
  std::function<void(TMesLookupCombo*)> BeforeOpen;
  void showPopup() override;
  void Fill(const QStringList& Sql, bool Numeric);
};

// One mail-like message: written and kept as a draft ("В черновик") or sent ("Отправить"),
// read, answered ("Ответить"), confirmed ("Подтвердить") and printed ("Печать"). Opened from a
// folder it logs the view; a received message demanding a receipt holds the window until the
// receipt is sent.
class TFormPlMessage : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlMessage(QWidget* Parent = nullptr);
  ~TFormPlMessage() override;

  QLabel* lUserName;
  QPushButton* nReciept;
  QPushButton* nMessage;
  QPushButton* nPrint;
  QPushButton* btnSend;
  QLabel* lWarning;
  QLabel* lNeedReciept;
  TFldCheckBox* EFlgReciept;
  TFldCheckBox* EFlgRead;
  TFldMemoEdit* eBody;
  TMesLookupCombo* ESrcUsrCode;
  TMesLookupCombo* EDstUsrCode;
  QLineEdit* EDstNames;
  QToolButton* EDstNamesButton;
  TMesLookupCombo* ESubject;
  TMesLookupCombo* EDstProgID;
  TMesLookupCombo* EDstCompName;
  TFldEdit* ESrcProgID;
  TFldEdit* ESrcCompName;
  TAmbPageControl* Pages;
  TGridPlMessageLog* LogList = nullptr;

  // The folder the window was opened from; -1 when not from a folder list.
  int Folder = -1;
  bool Send = false;

  TPlMessageRec* Message() const;

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void UpdateButtons() override;
  void ApplyModeToControls() override;
  void GetCaptionText(QString& Text) override { Text = DesignCaption; }
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("В черновик"); }
  void FormShow() override;

  void btnSendClick();
  void nMessageClick();
  void nPrintClick();
  void eEMultySrcStrButtonClick();
  void SendReceipt();
  QString ReceiptInfo();
  void UpdateReceiptWarning(bool KeepReceiptButton);

  // The query of a user lookup for the typed text: the part in angle brackets when there is one.
  static QStringList UserLookupSql(const QString& Typed);
  static QStringList TargetLookupSql(const QString& DatabaseName, const QString& Typed, bool Program);
  // Chooses users for "Копия" (UsrCode list in, chosen out); a test puts its own answer here.
  static std::function<bool(const QStringList& Sql, QString& Selected)> SelectUsers;

private:
  void SubjectBeforeOpen(TMesLookupCombo* Combo);
  std::unique_ptr<TPlMessageRec> FSaved;
};

// Shows Rec in a new modal TFormPlMessage in Mode; true when it closed with OK.
bool EditRecordInWindow(int Mode, TPlMessageRec* Rec);
// "<user name> <change time>" of whichever fields the record has.
QString ChangeStampText(const TFldsRec* Rec);
void CollectUserName(QString& Names, const QString& Name);

// The printed message: subject, sender, sending and first viewing date, and the text.
class TPrMess {
public:
  QString Subject, SrcUsrName, RegDate, ViewDate, Body;
  // The page as text lines, as they are printed.
  QStringList Lines() const;
  // Into a PDF file when one is given, else through the print preview.
  void Print(const QString& PdfFile) const;
  static QString OutputFile;
};

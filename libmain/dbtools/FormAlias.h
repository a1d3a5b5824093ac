#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The suite's own data-link folder: "Data Links" in the settings folder.
QString DataLinkFolder();

// "Алиас": one alias of the alias file, either a data-link file or a connection string built in
// the connection dialog, with the two time-outs. The window writes nothing: the alias list writes
// the parameter list it leaves.
class TFormAlias : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormAlias(QWidget* Parent = nullptr);

  QGroupBox* SourceofConnection;
  QLabel* Label1;
  QLineEdit* eName;
  QRadioButton* UseDataLinkFile;
  QComboBox* DataLinkFile;
  QPushButton* BtnBrowse;
  QRadioButton* UseConnectionString;
  QPushButton* BtnBuild;
  QPlainTextEdit* EConnectionString;
  QLabel* LCommandTimeout;
  QLineEdit* ECommandTimeout;
  QLabel* LConnectionTimeout;
  QLineEdit* EConnectionTimeout;

  void SetAliasName(const QString& Name);
  void SetParams(const QStringList* List);
  // The text to store: the connection string, or FILE NAME= and the data-link file.
  QString GetConnectionText();

  const QString& AliasName() const { return FAliasName; }
  const QString& ConnectionString() const { return FConnectionString; }
  int CommandTimeout() const { return FCommandTimeout; }
  int ConnectionTimeout() const { return FConnectionTimeout; }
  // The alias section to be written.
  const QStringList& Params() const { return FParams; }

  void SourceButtonClick();
  void BtnBrowseClick();
  void BtnBuildClick();
  void EConnectionStringExit();

  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowConnectionString();
  QString FOpenName, FAliasName;
  QString FConnectionString;
  QString FShownConnection;  // the memo's text as shown (password masked)
  int FCommandTimeout = 300;
  int FConnectionTimeout = 60;
  QStringList FParams;
};

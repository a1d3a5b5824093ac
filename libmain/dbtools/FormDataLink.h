#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "Свойства связи с данными": the connection parameters of an alias (server, database, user or
// the system's login) over a connection string, with a connection test. Keywords the window does
// not show are kept. The password field serves the test only: it never enters the result.
class TFormDataLink : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormDataLink(QWidget* Parent = nullptr);

  QLineEdit* EServer;
  QLineEdit* EDatabase;
  QCheckBox* CbIntegrated;
  QLineEdit* EUser;
  QLineEdit* EPassword;
  QLineEdit* EAppName;
  QPushButton* BtnTest;

  void SetConnectionString(const QString& Text);
  QString GetConnectionString() const;
  // Opens a connection with the parameters shown and tells the result.
  void BtnTestClick();

protected:
  bool ValidateRecord() override;

private:
  void IntegratedClick();
  QStringList FOther;  // keywords kept as they came
};

// The connection dialog started on ConnStr: true with ConnStr holding the result when confirmed.
bool EditConnectionString(QWidget* Owner, QString& ConnStr);

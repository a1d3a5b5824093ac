#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class QLabel;
class TAmbEditCustom;

// "Экспорт в DBF": the name of a dBase file to write (or, in load mode, to read) and its page
// ("Windows формат"). The caller does the export or import itself.
class TFormDbfExport : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormDbfExport(QWidget* Parent = nullptr);

  QLabel* Label1;
  TAmbEditCustom* EFileName;
  QCheckBox* eWinFormat;
  bool LoadMode = false;

  // False: export ("Сохранить", a save dialog); true: import ("Загрузить", an open dialog).
  void SetLoadMode(bool Value);
  QString FileName() const;
  bool WinFormat() const;
  void SetFileName(const QString& Name);
  void SetWinFormat(bool Value);

  void GetOkCaption(QString& Text) override;

protected:
  bool ValidateRecord() override;

private:
  void EFileNameButtonClick();
};

#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class TCustomAgrTypeRC;
class TFldEdit;

// "Параметры типа": the plain parameters of the type that the reference's current record is,
// with their defaults. The type window sets the reference when it makes the page.
class TGridTypePar : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTypePar(QWidget* Parent = nullptr);

  TCustomAgrTypeRC* TypeRef = nullptr;
  void SetTypeRef(TCustomAgrTypeRC* Ref);

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;

private:
  int CurrentCode() const;
};

// "Параметры": one type parameter: its name, description and default value.
class TFormTypeParam : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTypeParam(QWidget* Parent = nullptr);
  TFldEdit* EName;
  TFldEdit* EComm;
  TFldEdit* EDefValue;
  void GetCaptionText(QString& Text) override;
};

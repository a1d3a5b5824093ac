#pragma once
#include "FormRef.h"
#include "RefClass.h"

#include <memory>

class TAmbPageControl;
class TGridRspTmpCol;

inline constexpr int kRspVedTypeRef = 307;

// Reference 307 "Типы раздаточных ведомостей": the templates of issue statements, each with its
// numbered columns. Registered when the library loads.
class TRspVedTypeRef : public TRefClass {
public:
  TRspVedTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// The reference of the current database; null when it is not registered.
TRspVedTypeRef* RspVedTypeRef();

// The edit window of a template, with its columns on the page "Колонки".
class TFormRspTmpVed : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspTmpVed(QWidget* Parent = nullptr);
  TAmbPageControl* Pages;
  QWidget* PageCols;
  TFormClass GetPageFormClass(int Index) override;
  TGridRspTmpCol* Columns();
};

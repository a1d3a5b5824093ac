// invoice: the books of purchases and sales, with the invoices and payments behind them.
#include "AmbApplication.h"
#include "FormMain.h"
#include "InvoiceProgram.h"

int main(int argc, char** argv) {
  SetInvoiceOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallInvoiceProgram();
  TFormMain main;
  main.show();
  return app.exec();
}

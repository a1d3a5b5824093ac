-- Templates of the invoice program's Excel reports: the two prints of a correction, the six
-- books of purchases and sales and the two registers of purchases.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Invoice', 'Доп.лист', 'Доп.лист', :'templates/invoice/extra-sheet.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Invoice') AND Name = 'Доп.лист');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Invoice', 'Кор.счет-фак.', 'Кор.счет-фак.', :'templates/invoice/corrective-invoice.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Invoice') AND Name = 'Кор.счет-фак.');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Книга продаж', 'Книга продаж', :'templates/invoice/sales-book.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = 'Книга продаж');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Книга продаж 2014', 'Книга продаж 2014', :'templates/invoice/sales-book-2014.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = 'Книга продаж 2014');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', '0000090 5_04 Книга продаж', '0000090 5_04 Книга продаж', :'templates/invoice/5_04-sales-book.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = '0000090 5_04 Книга продаж');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', '0000080 5_04 Книга покупок', '0000080 5_04 Книга покупок', :'templates/invoice/5_04-purchase-book.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = '0000080 5_04 Книга покупок');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', '0000120 5_04 Журнал выст. счетов-фактур', '0000120 5_04 Журнал выст. счетов-фактур', :'templates/invoice/5_04-issued-invoices-journal.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = '0000120 5_04 Журнал выст. счетов-фактур');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', '0000110 5_04 Журнал полученных счетов-фактур', '0000110 5_04 Журнал полученных счетов-фактур', :'templates/invoice/5_04-received-invoices-journal.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = '0000110 5_04 Журнал полученных счетов-фактур');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Реестр закупок без договора', 'Реестр закупок без договора', :'templates/invoice/purchases-without-contract.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = 'Реестр закупок без договора');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Реестр закупок с договором', 'Реестр закупок с договором', :'templates/invoice/purchases-with-contract.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('INVOICE') AND Name = 'Реестр закупок с договором');

-- The template of the certificate 0504833 of a bill: the title, the issuing centre, the entries
-- with the bill's first goods line and its taxes, and their total.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'INVOICE', 'Справка по форме 0504833', 'Справка по форме 0504833', :'templates/invoice/0504833.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'INVOICE' AND Name = 'Справка по форме 0504833');

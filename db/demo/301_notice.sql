-- Demo notices between the centres: one the city head centre sent to the Nagorny district's and
-- one it received, each with a line and entries; and the template of the stock notice "Извещение".
INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, NumReg, DateReg, MY, NumBil, DateBil, CodeType, Place, BudCode, SrcFin, Comm, SumAll,
                       SrcReg, DstReg)
VALUES (9001, 0, NULL, '1', date_trunc('month', CURRENT_DATE), date_trunc('month', CURRENT_DATE), NULL, NULL, NULL, NULL, 0, 0,
        'Передача бумаги', 1200, 20, 7),
       (9002, 0, NULL, '2', date_trunc('month', CURRENT_DATE), date_trunc('month', CURRENT_DATE), NULL, NULL, NULL, NULL, 0, 0,
        'Услуги связи', 480, 7, 20)
ON CONFLICT DO NOTHING;
INSERT INTO AmbNoticeLst (Id, HdrCode, NomCode, Descr, Quantity, EdIzm, Cost, SumBase, PrcNDS, UsrNDS, SumNDS, SumAll)
VALUES (9001, 9001, NULL, 'Бумага офисная', 10, NULL, 100, 1000, 20, 0, 200, 1200),
       (9002, 9002, NULL, 'Услуги связи', 1, NULL, 400, 400, 20, 0, 80, 480)
ON CONFLICT DO NOTHING;
INSERT INTO BUHPROV (NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Reg, Comm)
SELECT '1', date_trunc('month', CURRENT_DATE), date_trunc('month', CURRENT_DATE), '304.04', '105.36', 1200, 'notice', 9001, 'notice', 9001, 20,
       'Извещение'
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'notice' AND Doc_Id = 9001);

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Извещение', 'Извещение', :'templates/stor/notice.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Извещение');

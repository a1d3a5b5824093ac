-- Demo rows of chiefacc in the month the embedded database is made: its lists open on the
-- current month and the chief accountant's workplace "13", so a new user sees a document, its
-- entries and a document of a typical operation there; the allowed and invalid entries of the
-- chart.
INSERT INTO BUHUNIDOC (KeyDoc, CodeSpr, DateReg, NumDoc, SumDoc, BudCode, Reg, Comm, Place, Shuser, Plan_Id, FlgType)
VALUES (4, 46, CURRENT_DATE, 'БС-4', 18600, 1, 20, 'Услуги связи текущего месяца', '13', 'admin', 'ПЛАН', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhunidoc', 'keydoc'), (SELECT max(KeyDoc) FROM BUHUNIDOC));

INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     Sign, Value, BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id, ZhoCode)
SELECT 'ПЛАН', '13', 'admin', CURRENT_DATE, CURRENT_DATE, 'БС-4', v.Deb, v.Cre, '00201040000000000500', '221',
       '00201040000000000500', '221', 9300, v.Comm, NULL, NULL, 1, 20, 20, 20, 'unidoc', 4, 'unidoc', 4,
       (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН')
  FROM (VALUES ('401.20', '302.21', 'Начислено за услуги связи'), ('302.21', '201.11', 'Оплачены услуги связи')) AS v(Deb, Cre, Comm)
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'unidoc' AND Doc_Id = 4);

-- Its entries are made by the document's own trigger.
INSERT INTO BuhOperDoc (Plan_Id, Place, Shuser, NumDoc, DateDoc, DateReg, SumDoc, Comm, OperCode, BudCode)
SELECT 'ПЛАН', '01', 'admin', 'ТО-1', CURRENT_DATE, CURRENT_DATE, 3000, 'Услуги связи по счету', h.code, 1
  FROM buhhoper h
 WHERE h.Plan_Id = 'ПЛАН' AND h.shifr = 'СВ'
   AND NOT EXISTS (SELECT 1 FROM BuhOperDoc WHERE NumDoc = 'ТО-1');

INSERT INTO BuhPrvRule (Plan_Id, Deb, Cre, Name)
SELECT 'ПЛАН', v.Deb, v.Cre, v.Name
  FROM (VALUES ('401.20', '302.11', 'Начисление заработной платы'), ('302.11', '201.11', 'Выплата заработной платы'),
               ('401.20', '302.21', 'Начисление за услуги связи')) AS v(Deb, Cre, Name)
 WHERE NOT EXISTS (SELECT 1 FROM BuhPrvRule WHERE Plan_Id = 'ПЛАН');

INSERT INTO BuhPrvInvalid (Plan_Id, Deb, Cre, Name, UserName, ChgDate)
SELECT 'ПЛАН', '201.11', '401.20', 'Расход кассы на финансовый результат', 'admin', LOCALTIMESTAMP(0)
 WHERE NOT EXISTS (SELECT 1 FROM BuhPrvInvalid WHERE Plan_Id = 'ПЛАН');

-- An unclaimed debt of a supplier and a budget data document with its lines.
INSERT INTO BuhZabal (Id, Plan_Id, RegCode, BudCode, Path, CodeFirm, DateBeg, SumAll, Comm)
SELECT 1, 'ПЛАН', 20, 1, '302.21', (SELECT min(code) FROM Firm WHERE COALESCE(flggrp,'') = ''), CURRENT_DATE, 4200,
       'Не востребована переплата за связь'
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhzabal', 'id'), (SELECT max(Id) FROM BuhZabal));

INSERT INTO BuhRbsHdr (Id, FlgType, Plan_Id, BudCode, NumReg, DateReg, SumDoc, Comm, ZhoCode, Reg, DebReg, CreReg,
                       DebLBO, CreLBO, DebBA, CreBA, Place, Shuser)
SELECT 1, 0, 'ПЛАН', 1, 'ЛБО-1', CURRENT_DATE, 15000, 'Доведены лимиты на связь', (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН'),
       100, 100, 20, '501.15.1', '501.13.1', '503.15.1', '503.13.1', '13', 'admin'
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhrbshdr', 'id'), (SELECT max(Id) FROM BuhRbsHdr));
INSERT INTO BuhRbsLst (Id, HdrCode, FlgType, CBC, COSGU, SumLst)
VALUES (1, 1, 0, '00201040000000000500', '221', 10000), (2, 1, 1, '00201040000000000500', '221', 5000)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhrbslst', 'id'), (SELECT max(Id) FROM BuhRbsLst));

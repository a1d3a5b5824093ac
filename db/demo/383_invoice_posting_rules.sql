-- Posting rules of the invoice program for outgoing invoices: a template per block kind of guard
-- services, and templates for VAT and transport fees on guard blocks.
INSERT INTO buhhoper (Plan_Id, shifr, name, Del)
SELECT 'ПЛАН', v.shifr, v.name, 0
  FROM (VALUES ('СФО', 'Начисление дохода по счету'), ('СФН', 'Начисление НДС по счету'), ('СФТ', 'Транспортные расходы по счету')) AS v(shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM buhhoper h WHERE h.Plan_Id = 'ПЛАН' AND h.shifr = v.shifr);

INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, DebCOSGU, CreCOSGU)
SELECT h.code, 'ПЛАН', v.Deb, v.Cre, v.Sign, v.Value, v.Comm, v.Cosgu, v.Cosgu
  FROM buhhoper h
  JOIN (VALUES ('СФО', '205.31', '401.10', NULL, NULL::numeric, 'Начислено за охрану', '131'),
               ('СФН', '401.10', '303.04', NULL, NULL, 'Начислен НДС', '131'),
               ('СФТ', '205.31', '401.10', NULL, NULL, 'Транспортные расходы', '131')) AS v(shifr, Deb, Cre, Sign, Value, Comm, Cosgu)
    ON h.shifr = v.shifr AND h.Plan_Id = 'ПЛАН'
 WHERE NOT EXISTS (SELECT 1 FROM buhdoper d WHERE d.hcode = h.code);

INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id, DRef_Id, DTable_Id, Account)
SELECT h.code, 'ПЛАН', 0, v.ref_id, v.table_id, v.dref_id, v.dtable_id, ''
  FROM buhhoper h
  JOIN (VALUES ('СФО', 381, 'billlistblc', 0, ''), ('СФО', 382, 'billlistblc', 0, ''),
               ('СФН', 1001, 'billtax', 381, 'billlistblc'), ('СФТ', 1001, 'billfee', 381, 'billlistblc')) AS v(shifr, ref_id, table_id, dref_id, dtable_id)
    ON h.shifr = v.shifr AND h.Plan_Id = 'ПЛАН'
 WHERE NOT EXISTS (SELECT 1 FROM buhoperref o WHERE o.Table_Id = v.table_id AND o.Ref_Id = v.ref_id AND o.FlgDir = 0
                      AND COALESCE(o.DRef_Id, 0) = v.dref_id);

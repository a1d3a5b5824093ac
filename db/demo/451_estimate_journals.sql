-- Demo rows of the estimates journals, dated in the current month so that the journals' default
-- period shows them: a contract with an estimate of one section and its act.
INSERT INTO SmCnt (CntKey, Kind, TypeCode, CorSpr, CorCode, RegNum, RegDate, BegDate, SumBase, PrcNDS, SumNDS, AllSum) VALUES
  (50, 1, 0, 1, 2, 'СМ-50', date_trunc('month', CURRENT_DATE), date_trunc('month', CURRENT_DATE), 10000, 20, 2000, 12000)
ON CONFLICT DO NOTHING;

INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, MktCode, CntCode, RegNum, RegDate, ObjName, CorSpr, CorCode, AllSum, NomSum, WriSum) VALUES
  (50, 1, 0, 0, 50, '50', date_trunc('month', CURRENT_DATE), 'Ремонт подъезда, ул. Ленина, 3', 1, 2, 12000, 0, 0),
  (51, 2, 50, 0, 50, '50-А', date_trunc('month', CURRENT_DATE), 'Ремонт подъезда, ул. Ленина, 3', 1, 2, 6000, 1500, 0)
ON CONFLICT DO NOTHING;

INSERT INTO SmIssues (HdrCode, IssNum, Name, AllSum, ZpSum) VALUES
  (50, 1, 'Покраска стен', 12000, 4000), (51, 1, 'Покраска стен', 6000, 2000)
ON CONFLICT DO NOTHING;

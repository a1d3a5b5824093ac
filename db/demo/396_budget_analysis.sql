-- The accounts of the budget execution analysis and the links of the demo chart's CBC.
INSERT INTO BuhSetAnIspBud (Plan_Id, Acc40101, Acc304_05, Acc304_04, Acc201_34, Acc304_06, Acc210_2)
VALUES ('ПЛАН', '401.20', '304.05', '304.04', '201.34', '304.06', '210.02')
ON CONFLICT (Plan_Id) DO UPDATE SET Acc40101 = COALESCE(BuhSetAnIspBud.Acc40101, EXCLUDED.Acc40101),
  Acc304_05 = COALESCE(BuhSetAnIspBud.Acc304_05, EXCLUDED.Acc304_05), Acc304_04 = COALESCE(BuhSetAnIspBud.Acc304_04, EXCLUDED.Acc304_04),
  Acc201_34 = COALESCE(BuhSetAnIspBud.Acc201_34, EXCLUDED.Acc201_34), Acc304_06 = COALESCE(BuhSetAnIspBud.Acc304_06, EXCLUDED.Acc304_06),
  Acc210_2 = COALESCE(BuhSetAnIspBud.Acc210_2, EXCLUDED.Acc210_2);

INSERT INTO BuhSetCbcAcc (Plan_Id, CBC, COSGU, Acc, CosGuStr, NotIt) VALUES
  ('ПЛАН', '00201040000000000500', '211', '302.11', '213', 0),
  ('ПЛАН', '00201040000000000500', '221', '302.21', NULL, 0)
ON CONFLICT (Plan_Id, CBC, COSGU) DO NOTHING;

-- Lines of the two demo obligations: the year's sums by code, so that the obligation reports
-- set the demo month's exported orders against them.
INSERT INTO AmbContractLst (Id, HdrCode, Number, Cbc, Cosgu, Year0) VALUES
  (1, 1, 1, '00207020000000000500', '223', 600000),
  (2, 2, 1, '00207020000000000500', '223', 200000),
  (3, 2, 2, '00207020000000000244', '223', 40000)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambcontractlst', 'id'), (SELECT max(Id) FROM AmbContractLst));

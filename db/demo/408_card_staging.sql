-- Demo rows of the card take-over: an archive of the city head centre's former program already
-- staged, its references matched but for the branch's cost code, which the clerk matches by
-- hand before "Запись в базу".
INSERT INTO ConvShz (ID, Reg, TypeCode, Code, Name, Acc, NewCode) OVERRIDING SYSTEM VALUE VALUES
  (40801, 20, 1, 7, 'Содержание имущества', '0113', NULL),
  (40802, 20, 2, 3, 'Машины и оборудование', '14', NULL),
  (40803, 20, 3, 2, 'Вторая группа', '2', NULL),
  (40804, 20, 4, 5, 'Машины и оборудование', '5', 1),
  (40805, 20, 5, 9, 'Вычислительная техника', '9', 1)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('convshz', 'id'), GREATEST((SELECT max(ID) FROM ConvShz), 1));

INSERT INTO CouBuhSrcFin (Id, shifr, name, del, cou, newcouid) VALUES (1, '01', 'Городской бюджет', 0, 20, 1)
ON CONFLICT DO NOTHING;
INSERT INTO Cousubdivision (ikey, keysbd, shifr, name, Del, path, flggrp, cou, newcouid) VALUES
  (1, 101, 'БУХ', 'Бухгалтерия', 0, '\', ' ', 20, 101)
ON CONFLICT DO NOTHING;
INSERT INTO CouEmployee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, cou, newcouid) VALUES
  (1, '1001', 'Петрова', 'Мария', 'Сергеевна', 0, '\', ' ', 20, 1001)
ON CONFLICT DO NOTHING;
INSERT INTO Coubuhplan (code, Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del, cou, newcouid)
SELECT 1, 'ПЛАН', '101.3', '3', 'Нежилые помещения', 0, 0, 0, 1, 0, 0, 20,
       (SELECT min(code) FROM buhplan WHERE Plan_Id = 'ПЛАН' AND Path = '101.3')
ON CONFLICT DO NOTHING;
INSERT INTO CouReference (code, type, shifr, name, del, cou, newcouid) VALUES
  (1, 'avtype', 'ГАЗ', 'ГАЗ', 0, 20, 4001),
  (2, 'avgroups', 'ЛЕГК', 'Легковые служебные', 0, 20, 4002)
ON CONFLICT DO NOTHING;
-- Stock's side of the same archive: its warehouse, unit and card file, matched.
INSERT INTO CouReference (code, type, shifr, name, del, cou, newcouid) VALUES
  (3, 'СКЛАДЫ', 'С1', 'Центральный склад', 0, 20, 61),
  (4, 'ед.изм.', 'шт', 'Штука', 0, 20, 1)
ON CONFLICT DO NOTHING;
INSERT INTO Coustorcarddef (KeyCard, Name, RspCode, SklCode, Account, Cost, ByCostDst, SbdCode, GrpNum, IsMesto, cou, newcouid) VALUES
  (1, 'Материалы на складе', 1, 1, 1, 1, 0, 0, 1, 0, 20, 1)
ON CONFLICT DO NOTHING;
-- Later loads draw their keys past the demo's.
SELECT setval(pg_get_serial_sequence(t, k), GREATEST(m, 1))
FROM (VALUES ('coureference', 'code', (SELECT max(code) FROM CouReference)), ('coustorcarddef', 'keycard', (SELECT max(KeyCard) FROM Coustorcarddef)),
             ('coubuhsrcfin', 'id', (SELECT max(Id) FROM CouBuhSrcFin)), ('cousubdivision', 'ikey', (SELECT max(ikey) FROM Cousubdivision)),
             ('couemployee', 'keyemp', (SELECT max(keyemp) FROM CouEmployee)), ('coubuhplan', 'code', (SELECT max(code) FROM Coubuhplan))) AS s(t, k, m);

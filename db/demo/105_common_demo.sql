-- Demo rows of the common references every program lists: employees (two of them responsible
-- persons) and subdivisions at their tree's root in the city head centre, nomenclature at its
-- root, taxes, fees, warehouses and units, and one Excel report definition for each program's
-- workstation label. Each insert leaves rows of the same key or code alone, so the programs'
-- own demo files may add theirs.
INSERT INTO subdivision (keysbd, shifr, name, Del, path, flggrp, FullName) OVERRIDING SYSTEM VALUE VALUES
  (101, 'БУХ', 'Бухгалтерия', 0, '\', ' ', 'Централизованная бухгалтерия'),
  (102, 'АХО', 'Административно-хозяйственный отдел', 0, '\', ' ', 'Административно-хозяйственный отдел')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('subdivision', 'keysbd'), GREATEST((SELECT MAX(keysbd) FROM subdivision), 1));

INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, SbdCode, SubDiv, FlgRsp, Reg) VALUES
  (1001, '1001', 'Петрова', 'Мария', 'Сергеевна', 0, '\', ' ', 101, 'Бухгалтерия', 0, 20),
  (1002, '1002', 'Соколов', 'Иван', 'Андреевич', 0, '\', ' ', 102, 'Административно-хозяйственный отдел', 1, 20),
  (1003, '1003', 'Морозова', 'Елена', 'Викторовна', 0, '\', ' ', 102, 'Административно-хозяйственный отдел', 1, 20)
ON CONFLICT DO NOTHING;

INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost) VALUES
  (1001, 'КАНЦ-01', 'Ручка шариковая', 0, '\', ' ', 'шт', 1, 25),
  (1002, 'ХОЗ-01', 'Мыло хозяйственное', 0, '\', ' ', 'шт', 1, 40)
ON CONFLICT DO NOTHING;

INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument, Shuser, Place) VALUES
  (1001, 'НДС20', 'НДС 20%', 0, '\', ' ', '%', 20, 'admin', '01'),
  (1002, 'НДС10', 'НДС 10%', 0, '\', ' ', '%', 10, 'admin', '01')
ON CONFLICT DO NOTHING;

INSERT INTO Fee (keyFee, shifr, name, del, path, flggrp, Operation, Argument, Reason, Shuser, Place) VALUES
  (1001, 'ТРАНС', 'Транспортные расходы', 0, '\', ' ', '%', 5, 'Доставка', 'admin', '01'),
  (1002, 'УПАК', 'Упаковка', 0, '\', ' ', '=', 150, NULL, 'admin', '01')
ON CONFLICT DO NOTHING;

-- Warehouses; the units of measure are in 020_references.sql.
INSERT INTO reference (code, type, shifr, name, del) VALUES
  (61, 'СКЛАДЫ', 'С1', 'Центральный склад', 0),
  (62, 'СКЛАДЫ', 'С2', 'Склад запасных частей', 0)
ON CONFLICT DO NOTHING;

-- A report without a template lists under every program's label; the list selects by label.
INSERT INTO XLReportHdr (Arm, Name, Comm)
SELECT v.arm, 'Список сотрудников', 'Сотрудники и их подразделения'
  FROM (VALUES ('paydoc'), ('chiefacc'), ('tender'), ('assets'), ('advance'), ('STOR'), ('eng'), ('INVOICE'), ('KASSA'),
               ('Fund'), ('payxchg'), ('clr'), ('Setl')) AS v(arm)
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr h WHERE h.Arm = v.arm AND h.Name = 'Список сотрудников');

INSERT INTO XLReportQry (HdrCode, Ord, AliasName, Body)
SELECT h.ID, 0, 'Emp', 'SELECT e.tabnum, e.family, e.Name, e.Patronymic, e.SubDiv FROM Employee e WHERE e.del = 0 ORDER BY e.family'
  FROM XLReportHdr h
 WHERE h.Name = 'Список сотрудников'
   AND NOT EXISTS (SELECT 1 FROM XLReportQry q WHERE q.HdrCode = h.ID);

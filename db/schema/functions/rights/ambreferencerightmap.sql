-- The reference tables and the kinds of the generic reference, each under its window's right.
CREATE OR REPLACE FUNCTION AmbReferenceRightMap()
RETURNS TABLE (Tbl TEXT, Kind TEXT, RName TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('firm', NULL, 'Юридические лица'), ('ambbank', NULL, 'Банки'),
    ('nomenclature', NULL, 'Номенклатура'), ('tax', NULL, 'Налоги'), ('fee', NULL, 'Начисления'),
    ('flat', NULL, 'Физические лица'), ('subdivision', NULL, 'Список подразделений'), ('refcountry', NULL, 'Страны'),
    ('refrway', NULL, 'Железные дороги'), ('refrwdep', NULL, 'Отделения ж/д'), ('refrws', NULL, 'ЖД станции'),
    ('wrkplace', NULL, 'Рабочие места'), ('buhcosgu', NULL, 'КОСГУ'), ('zaktype', NULL, 'Типы закупки'),
    ('smnu', NULL, 'Расчетные коды'), ('storcarddef', NULL, 'Описание картотек'), ('stordocdef', NULL, 'Описание документов'),
    ('mfamrgroups', NULL, 'Группы норм амортизации'), ('mfamrshifr', NULL, 'Шифры норм амортизации ОС'),
    ('clrregion', NULL, 'Районы'), ('kasscbcoper', NULL, 'Операции по КБК'),
    ('reference', 'улицы', 'Улицы'), ('reference', 'города', 'Населенные пункты'), ('reference', 'районы', 'Районы'),
    ('reference', 'Документ', 'Типы документов'), ('reference', 'ед.изм.', 'Единицы измерения'),
    ('reference', 'назн-ие', 'Типовые назначения'), ('reference', 'KasNazn', 'Целевое назначение'),
    ('reference', 'счета', 'Виды счетов'), ('reference', 'оплаты', 'Виды платежей'), ('reference', 'mnsref', 'Виды охраны'),
    ('reference', 'ДВИЖ ОС', 'Тип движения ОС'), ('reference', 'PDocType', 'Типы документов (оплата)'),
    ('reference', 'Revalue', 'Группа переоценки'), ('reference', 'avgroups', 'Эксплуатационные группы'),
    ('reference', 'avtype', 'Марки автомобилей'), ('reference', 'DragMet', 'Драгоценные металлы'),
    ('reference', 'СКЛАДЫ', 'Склады'), ('reference', 'KASCOMM', 'Приложения')
$$;

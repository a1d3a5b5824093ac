-- The reference tables and the kinds of the references that share a table, each under its
-- window's right.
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
    ('buhsrcfin', NULL, 'Бюджеты'), ('cbcref', NULL, 'Коды бюджетной классификации'), ('buhgrp', NULL, 'Группы счетов'),
    ('buhokdp', NULL, 'ОКДП'), ('buhokpd', NULL, 'ОКПД'), ('buhord273', NULL, 'Приказ №273'), ('buhshz', NULL, 'Справочник ШПЗ'),
    ('ambreg', NULL, 'ЦОУ'), ('ambparagraf', NULL, 'Статьи расходов'), ('ambparanalitic', NULL, 'Аналитика'),
    ('paxproperty', NULL, 'Свойства объектов'), ('privilege', NULL, 'Льготы'), ('agrtype', NULL, 'Типы договоров'),
    ('rsptmpvedhdr', NULL, 'Типы раздаточных ведомостей'), ('engwhosrv', NULL, 'Обслуживающие организации'),
    -- setl's applications of both kinds under the applications' right; the legal entities' railway
    -- stations, kept by the entities' window and removed with a station by the stations' window
    ('agrapp', NULL, 'Заявления'), ('reffirmrws', NULL, 'Юридические лица'), ('reffirmrws', NULL, 'ЖД станции'),
    ('avtnorm', NULL, 'Нормы расхода топлива'),
    -- the operation templates with their lines, kept together by the template's window
    ('buhhoper', NULL, 'Шаблоны операций'), ('buhdoper', NULL, 'Шаблоны операций'),
    ('mfrefs', '10', 'Шифры аналитического учета ОС'), ('mfrefs', '12', 'Шифры оборудования ОС'),
    ('refwithc', '257', 'Звания'), ('refwithc', '255', 'Службы'), ('refwithc', '212', 'Категории работников'),
    ('reference', 'улицы', 'Улицы'), ('reference', 'города', 'Населенные пункты'), ('reference', 'районы', 'Районы'),
    ('reference', 'Документ', 'Типы документов'), ('reference', 'ед.изм.', 'Единицы измерения'),
    ('reference', 'назн-ие', 'Типовые назначения'), ('reference', 'KasNazn', 'Целевое назначение'),
    ('reference', 'счета', 'Виды счетов'), ('reference', 'оплаты', 'Виды платежей'), ('reference', 'mnsref', 'Виды охраны'),
    ('reference', 'ДВИЖ ОС', 'Тип движения ОС'), ('reference', 'PDocType', 'Типы документов (оплата)'),
    ('reference', 'Revalue', 'Группа переоценки'), ('reference', 'avgroups', 'Эксплуатационные группы'),
    ('reference', 'avtype', 'Марки автомобилей'), ('reference', 'DragMet', 'Драгоценные металлы'),
    ('reference', 'СКЛАДЫ', 'Склады'), ('reference', 'KASCOMM', 'Приложения'),
    ('reference', 'позывные', 'Позывные'), ('reference', 'участки', 'Участки'), ('reference', 'ПРИЧСРАБ', 'Причина срабатывания'),
    ('reference', 'СОСТЛАМП', 'Состояние контрольной лампы'), ('reference', 'ЗОНАСРАБ', 'Зоны срабатывания'),
    ('reference', 'ПРИНМЕРЫ', 'Принятые меры'), ('reference', 'agrcau', 'Причины изменения состояния'),
    ('reference', 'к.точки', 'Тех.укрепленность'), ('reference', 'ПЦН', 'ПЦН'), ('reference', 'РУБЕЖ', 'Рубежи'),
    ('reference', 'рег.раб.', 'Регламентные работы'), ('reference', 'АТС', 'АТС'), ('reference', 'СТОЙКИ', 'Стойки'),
    ('reference', 'АКТЫОБСЛ', 'Типы актов обследования'), ('reference', 'ИСТСИГНЛ', 'Источник сигнала'),
    ('reference', 'замер', 'Замер'),
    -- the nomenclature's own kinds, besides the whole nomenclature's window
    ('nomenclature', '1', 'Список работ'), ('nomenclature', '2', 'Средства ОПС')
$$;

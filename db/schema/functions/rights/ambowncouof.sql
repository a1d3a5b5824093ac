CREATE OR REPLACE FUNCTION AmbOwnCouOf(p_usr INTEGER, p_grp INTEGER) RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_branch TEXT := AmbUserRightOf('Филиал', 'Текущий', p_usr, p_grp);
  v_centre TEXT := AmbUserRightOf('ЦОУ', 'Текущий', p_usr, p_grp);
  v_cou    INTEGER;
BEGIN
  WITH names (Id, Short) AS (VALUES
    (1, 'Центральный'), (2, 'Северный'), (3, 'Южный'), (4, 'Западный'), (5, 'Восточный'), (6, 'Заречный'),
    (7, 'Нагорный'), (8, 'Приморский'), (9, 'Садовый'), (10, 'Заводской'), (11, 'Лесной'), (20, 'Город'),
    (100, 'Управление'), (101, 'Березовский'), (102, 'Васильевский'), (103, 'Горный'), (104, 'Дубравный'),
    (105, 'Еловский'), (106, 'Жуковский'), (107, 'Зеленый'), (108, 'Ивановский'), (109, 'Каменский'),
    (110, 'Луговской'), (111, 'Медведевский'), (112, 'Никольский'), (113, 'Озерный'), (114, 'Петровский'),
    (115, 'Речной'), (116, 'Сосновский'), (117, 'Троицкий'), (118, 'Ульяновский'), (119, 'Федоровский'),
    (120, 'Холмский'), (121, 'Черемховский'), (122, 'Шиловский'), (123, 'Яблоневский'))
  SELECT COALESCE((SELECT min(n.Id) FROM names n WHERE n.Id BETWEEN 100 AND 123 AND strpos(v_branch, n.Short) > 0),
                  (SELECT min(n.Id) FROM names n WHERE n.Id BETWEEN 0 AND 99 AND strpos(v_centre, n.Short) > 0))
    INTO v_cou;
  IF v_cou IS NULL AND to_regclass('clrregion') IS NOT NULL THEN v_cou := AmbOnlyRegion(); END IF;
  RETURN v_cou;
END
$$;

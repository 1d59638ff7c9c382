-- The schedule and the parameter set in force for an employee on a date, as the day records
-- take them (VigenteEm): of the validity periods holding the date, the one that starts last (of
-- two starting the same day, the last registered); its value when above 0, else the employee's
-- own. Statements that name a day's schedule read it here, and the hour bank's check reads its
-- parameter set through the same period. Each function is one statement the planner folds into
-- the query that calls it (the period as a set of at most one row), so a row costs an index
-- probe, not a call.
CREATE OR REPLACE FUNCTION vigencia_no_dia(integer, date) RETURNS SETOF repfuncionariohorariovigencia AS $$
    SELECT v.* FROM repfuncionariohorariovigencia v
     WHERE v.codrepfuncionario = $1 AND v.datainicio <= $2
       AND coalesce(v.datafim, date '5000-01-01') >= $2
     ORDER BY v.datainicio DESC, v.codrepfuncionariohorariovigencia DESC LIMIT 1
$$ LANGUAGE sql STABLE;

CREATE OR REPLACE FUNCTION horario_vigente(integer, date) RETURNS integer AS $$
    SELECT coalesce((SELECT CASE WHEN v.codrephorario > 0 THEN v.codrephorario END FROM vigencia_no_dia($1, $2) v),
                    (SELECT f.codrephorario FROM repfuncionario f WHERE f.codrepfuncionario = $1))
$$ LANGUAGE sql STABLE;

CREATE OR REPLACE FUNCTION parametros_vigentes(integer, date) RETURNS integer AS $$
    SELECT coalesce((SELECT CASE WHEN v.codrepparametros > 0 THEN v.codrepparametros END FROM vigencia_no_dia($1, $2) v),
                    (SELECT f.codrepparametros FROM repfuncionario f WHERE f.codrepfuncionario = $1))
$$ LANGUAGE sql STABLE;

CREATE OR REPLACE FUNCTION banco_de_horas_no_dia(integer, date) RETURNS boolean AS $$
    SELECT coalesce((SELECT p.bancohoras_utilizabancodehoras FROM repparametros p
                      WHERE p.codrepparametros = parametros_vigentes($1, $2)),
                    false)
$$ LANGUAGE sql STABLE;

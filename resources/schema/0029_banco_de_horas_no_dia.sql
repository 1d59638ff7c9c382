-- Whether the parameter set in force for an employee on a date keeps an hour bank: the set of
-- the validity period that starts last among those holding the date (of two starting the same
-- day, the last registered), else the employee's own. The readers of the bank's balances use
-- it to tell the debit of a "Descontar do Banco de Horas" absence that has a bank to go to from
-- one that only informs.
CREATE OR REPLACE FUNCTION banco_de_horas_no_dia(integer, date) RETURNS boolean AS $$
    SELECT coalesce((SELECT p.bancohoras_utilizabancodehoras FROM repparametros p
                      WHERE p.codrepparametros = coalesce(
                            (SELECT nullif(v.codrepparametros, 0) FROM repfuncionariohorariovigencia v
                              WHERE v.codrepfuncionario = $1 AND v.datainicio <= $2
                                AND coalesce(v.datafim, date '5000-01-01') >= $2
                              ORDER BY v.datainicio DESC, v.codrepfuncionariohorariovigencia DESC LIMIT 1),
                            (SELECT f.codrepparametros FROM repfuncionario f WHERE f.codrepfuncionario = $1))),
                    false)
$$ LANGUAGE sql STABLE;

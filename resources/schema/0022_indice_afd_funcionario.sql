-- Every look-up of punches by employee is served as well by the index on (employee, date), so
-- the index on the employee alone only cost each stored punch one more index entry to write.
DROP INDEX IF EXISTS idx_repafdregistro3_codrepfuncionario;

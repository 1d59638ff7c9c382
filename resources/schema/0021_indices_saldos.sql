-- The time-sheet run reads and replaces each employee's stored balances: without an index
-- every employee's look-up scanned the rows the run had written for all before him.
CREATE INDEX IF NOT EXISTS idx_repsaldodehoras_func_data ON repsaldodehoras (codrepfuncionario, datasaldo);
CREATE INDEX IF NOT EXISTS idx_repextraacumulado_func_data ON repextraacumulado (codrepfuncionario, data);

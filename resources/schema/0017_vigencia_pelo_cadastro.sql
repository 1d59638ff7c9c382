-- The employee register writes the validity periods itself when it saves a change with a
-- chosen start date: inside its transaction it sets prontivex.vigencia_pelo_cadastro to 'on'
-- (transaction-local) and the trigger stands aside. Every other writer keeps the trigger.
CREATE OR REPLACE FUNCTION trg_repfuncionario_vigencia() RETURNS trigger AS $$
BEGIN
    IF coalesce(current_setting('prontivex.vigencia_pelo_cadastro', true), '') = 'on' THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO repfuncionariohorariovigencia
            (codrepfuncionario, codrephorario, codrepparametros, datainicio, datafim)
        VALUES (NEW.codrepfuncionario, NEW.codrephorario, NEW.codrepparametros,
                coalesce(NEW.dataadmissao, current_date), NULL);
    ELSIF coalesce(NEW.codrephorario, -1) <> coalesce(OLD.codrephorario, -1)
       OR coalesce(NEW.codrepparametros, -1) <> coalesce(OLD.codrepparametros, -1) THEN
        UPDATE repfuncionariohorariovigencia
           SET datafim = current_date - 1, updated_at = now()
         WHERE codrepfuncionario = NEW.codrepfuncionario AND datafim IS NULL;
        INSERT INTO repfuncionariohorariovigencia
            (codrepfuncionario, codrephorario, codrepparametros, datainicio, datafim)
        VALUES (NEW.codrepfuncionario, NEW.codrephorario, NEW.codrepparametros, current_date, NULL);
    END IF;
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;

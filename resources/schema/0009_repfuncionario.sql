-- Employees. Position and grouping lookups store 0 for "none", so they carry no foreign key.
CREATE TABLE IF NOT EXISTS repfuncionario (
    codrepfuncionario serial PRIMARY KEY,
    matricula varchar(25),
    pis varchar(12),
    nome varchar(80),
    ctps varchar(25),
    cpf varchar(15),
    rg varchar(15),
    codrepcargo integer,
    codrepdepartamento integer REFERENCES repdepartamento (codrepdepartamento),
    codrephorario integer REFERENCES rephorario (codrephorario),
    codrephorariomovel integer,
    codrepparametros integer REFERENCES repparametros (codrepparametros),
    dataadmissao date,
    datademissao date,
    datanascimento date,
    sexo varchar(10),
    logradouro varchar(100),
    bairro varchar(60),
    cep varchar(11),
    codcidade integer REFERENCES cidade (codcidade),
    telefone1 varchar(14),
    telefone2 varchar(14),
    telefone3 varchar(14),
    email varchar(100),
    foto bytea,
    observacao text,
    administrador boolean DEFAULT false,
    barras varchar(20) DEFAULT '',
    senha varchar(6) DEFAULT '',
    rfid varchar(10) DEFAULT '',
    horista boolean DEFAULT false,
    demitido boolean DEFAULT false,
    imeidispositivo varchar(20),
    codrepidentificacao integer
);
CREATE INDEX IF NOT EXISTS idx_repfuncionario_codrepfuncionario ON repfuncionario (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repfuncionario_matricula ON repfuncionario (matricula);
CREATE INDEX IF NOT EXISTS idx_repfuncionario_pis ON repfuncionario (pis);
CREATE INDEX IF NOT EXISTS idx_repfuncionario_nome ON repfuncionario (nome);

-- Periods in which a schedule and a parameter set are in force for an employee.
CREATE TABLE IF NOT EXISTS repfuncionariohorariovigencia (
    codrepfuncionariohorariovigencia serial PRIMARY KEY,
    codrepfuncionario integer NOT NULL REFERENCES repfuncionario (codrepfuncionario) ON DELETE CASCADE,
    codrephorario integer REFERENCES rephorario (codrephorario) ON DELETE SET NULL,
    codrepparametros integer REFERENCES repparametros (codrepparametros) ON DELETE SET NULL,
    datainicio date NOT NULL,
    datafim date,
    created_at timestamp with time zone DEFAULT current_timestamp,
    updated_at timestamp with time zone DEFAULT current_timestamp
);
CREATE INDEX IF NOT EXISTS idx_repfuncionariohorariovigencia_func
    ON repfuncionariohorariovigencia (codrepfuncionario, datainicio);
DROP TRIGGER IF EXISTS atualizar_timestamp ON repfuncionariohorariovigencia;
CREATE TRIGGER atualizar_timestamp BEFORE UPDATE ON repfuncionariohorariovigencia
    FOR EACH ROW EXECUTE FUNCTION atualizar_timestamp();

-- One open period per employee that already exists when the table is created.
INSERT INTO repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, datainicio)
SELECT f.codrepfuncionario, f.codrephorario, f.codrepparametros, coalesce(f.dataadmissao, current_date)
FROM repfuncionario f
WHERE NOT EXISTS (SELECT 1 FROM repfuncionariohorariovigencia v WHERE v.codrepfuncionario = f.codrepfuncionario);

-- A new employee opens a period; a change of schedule or parameter set closes the open
-- periods yesterday and opens a new one today.
CREATE OR REPLACE FUNCTION trg_repfuncionario_vigencia() RETURNS trigger AS $$
BEGIN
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
DROP TRIGGER IF EXISTS tgr_repfuncionario_vigencia ON repfuncionario;
CREATE TRIGGER tgr_repfuncionario_vigencia AFTER INSERT OR UPDATE ON repfuncionario
    FOR EACH ROW EXECUTE FUNCTION trg_repfuncionario_vigencia();

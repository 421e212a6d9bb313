-- Companies, the companies each database user may use and the session's current company.

CREATE TABLE quila_fis.pais (
    id_pais bigint PRIMARY KEY,
    nome varchar(60) NOT NULL,
    sigla varchar(3)
);

CREATE TABLE quila_fis.empresa (
    codigo_empresa bigint PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    nome_fantasia varchar(60),
    cnpj varchar(18),
    sif varchar(10),
    cidade varchar(60),
    uf varchar(2)
);

-- Which database user (as quila.usuario() gives it) may use which company; padrao marks the
-- company a session starts with.
CREATE TABLE quila.empresa_usuario (
    usuario varchar(128) NOT NULL,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    padrao smallint NOT NULL DEFAULT 0 CHECK (padrao IN (0, 1)),
    CONSTRAINT pk_empresa_usuario PRIMARY KEY (usuario, codigo_empresa)
);
CREATE UNIQUE INDEX ux_empresa_usuario_padrao ON quila.empresa_usuario (usuario) WHERE padrao = 1;

CREATE VIEW quila.empresas_permitidas AS
    SELECT codigo_empresa FROM quila.empresa_usuario WHERE usuario = quila.usuario();

CREATE FUNCTION quila.permissao_empresa(p_codigo numeric) RETURNS integer
    LANGUAGE sql STABLE
    AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM quila.empresa_usuario
                              WHERE usuario = quila.usuario() AND codigo_empresa = p_codigo)
                THEN 1 ELSE 0 END
$$;

-- The current company lives in the session setting quila.empresa.
CREATE FUNCTION quila.pkg_quila_set_empresa(p_empresa numeric) RETURNS void
    LANGUAGE sql
    AS $$ SELECT set_config('quila.empresa', coalesce(p_empresa::text, ''), false); $$;

-- The company set for the session; when none was set, the user's default company, else the
-- lowest company the user may use, else null.
CREATE FUNCTION quila.pkg_quila_get_empresa() RETURNS bigint
    LANGUAGE plpgsql STABLE
    AS $$
DECLARE
    v text := current_setting('quila.empresa', true);
BEGIN
    IF coalesce(v, '') <> '' THEN
        RETURN trunc(v::numeric)::bigint;
    END IF;
    RETURN (SELECT codigo_empresa FROM quila.empresa_usuario
             WHERE usuario = quila.usuario()
             ORDER BY padrao DESC, codigo_empresa
             LIMIT 1);
END
$$;

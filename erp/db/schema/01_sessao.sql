-- Session-private scratch tables (key lists, session parameters, accounting inconsistencies).
--
-- PostgreSQL temporary tables live in a per-session schema, so the client could not reach them as
-- QUILA.CLAUSULA_IN. Each private table is instead a view over a shared table whose rows carry the
-- identity of the backend that wrote them: its process id and its start time. The pair cannot be
-- forged by the client (unlike a session setting) and never repeats, so a new session never sees
-- rows that an ended one left behind. The views are auto-updatable: inserts take the identity from
-- the column defaults (quila.clausula_in from its insert rule, below), updates and deletes reach
-- only the session's own rows. Only the views are granted to the ERP role; the shared tables stay
-- private to the owner. The views are security barriers: otherwise a cheap function of the reader's
-- own in a condition runs before the session filter and is handed every session's rows.
--
-- Rows of ended sessions are removed by quila.limpar_sessoes(), run when a session first writes to
-- one of the tables (a statement trigger), so left-overs never accumulate.

-- Start time of the current backend; with pg_backend_pid() it names the session. SECURITY DEFINER:
-- after SET ROLE the statistics hide the backend's own start time from the enabled role.
CREATE FUNCTION quila.inicio_sessao() RETURNS timestamptz
    LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$ SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid()) $$;

-- Sessions that have written private rows.
CREATE TABLE quila.sessao (
    pid integer NOT NULL,
    inicio timestamptz NOT NULL,
    usuario varchar(128) NOT NULL DEFAULT session_user,
    CONSTRAINT pk_sessao PRIMARY KEY (pid, inicio)
);

CREATE TABLE quila.clausula_in_sessao (
    pid integer NOT NULL DEFAULT pg_backend_pid(),
    inicio timestamptz NOT NULL DEFAULT quila.inicio_sessao(),
    chave bigint NOT NULL,
    numero numeric,
    data timestamp(0) without time zone,
    caracter varchar(4000)
);
CREATE INDEX ix_clausula_in_sessao ON quila.clausula_in_sessao (pid, inicio, chave, numero);

CREATE VIEW quila.clausula_in WITH (security_barrier) AS
    SELECT chave, numero, data, caracter
      FROM quila.clausula_in_sessao
     WHERE pid = pg_backend_pid() AND inicio = quila.inicio_sessao();

-- Key lists take thousands of rows in one statement: the session's identity is read once per
-- statement (an uncorrelated sub-select), not once per row as a column default would (the start
-- time costs a look at the server's activity table each time).
CREATE RULE clausula_in_inserir AS ON INSERT TO quila.clausula_in DO INSTEAD
    INSERT INTO quila.clausula_in_sessao (pid, inicio, chave, numero, data, caracter)
    VALUES (pg_backend_pid(), (SELECT quila.inicio_sessao()), NEW.chave, NEW.numero, NEW.data, NEW.caracter);

CREATE TABLE quila.quila_session_sessao (
    pid integer NOT NULL DEFAULT pg_backend_pid(),
    inicio timestamptz NOT NULL DEFAULT quila.inicio_sessao(),
    name varchar(100) NOT NULL,
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX ix_quila_session_sessao ON quila.quila_session_sessao (pid, inicio, name);

CREATE VIEW quila.quila_session WITH (security_barrier) AS
    SELECT name, c_value, n_value
      FROM quila.quila_session_sessao
     WHERE pid = pg_backend_pid() AND inicio = quila.inicio_sessao();

-- Deletes the private rows of every session that is no longer running. SECURITY DEFINER: only the
-- owner may see the start time of other users' backends and touch the shared tables.
CREATE FUNCTION quila.limpar_sessoes() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    s record;
BEGIN
    FOR s IN
        SELECT q.pid, q.inicio
          FROM quila.sessao q
         WHERE NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a
                            WHERE a.pid = q.pid AND a.backend_start = q.inicio)
    LOOP
        DELETE FROM quila.clausula_in_sessao WHERE pid = s.pid AND inicio = s.inicio;
        DELETE FROM quila.quila_session_sessao WHERE pid = s.pid AND inicio = s.inicio;
        DELETE FROM quila_fis.inconsistencia_contabilizacao_sessao WHERE pid = s.pid AND inicio = s.inicio;
        DELETE FROM quila.sessao WHERE pid = s.pid AND inicio = s.inicio;
    END LOOP;
END
$$;

-- Registers the writing session once per session (a session setting remembers it; forging that
-- setting only skips a clean-up) and cleans up after ended sessions at the same moment.
CREATE FUNCTION quila.registrar_sessao() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_pid integer := pg_backend_pid();
    v_inicio timestamptz := quila.inicio_sessao();
    v_marca text := v_pid::text || '@' || v_inicio::text;
BEGIN
    IF coalesce(current_setting('quila.sessao_registrada', true), '') <> v_marca THEN
        PERFORM quila.limpar_sessoes();
        INSERT INTO quila.sessao (pid, inicio) VALUES (v_pid, v_inicio) ON CONFLICT DO NOTHING;
        PERFORM set_config('quila.sessao_registrada', v_marca, false);
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER tg_clausula_in_sessao BEFORE INSERT ON quila.clausula_in_sessao
    FOR EACH STATEMENT EXECUTE FUNCTION quila.registrar_sessao();
CREATE TRIGGER tg_quila_session_sessao BEFORE INSERT ON quila.quila_session_sessao
    FOR EACH STATEMENT EXECUTE FUNCTION quila.registrar_sessao();

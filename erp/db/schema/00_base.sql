-- Schemas, the one-row table DUAL, the server clock and user, the session formats and the role
-- that ERP sessions enable. Run by `erpdb create` in an empty database, as a superuser.

CREATE EXTENSION IF NOT EXISTS pgcrypto;

CREATE SCHEMA quila;
CREATE SCHEMA quila_pcp;
CREATE SCHEMA quila_fis;
CREATE SCHEMA quila_ven;
CREATE SCHEMA quila_mat;
CREATE SCHEMA quila_fin;
CREATE SCHEMA quila_pec;
CREATE SCHEMA quila_nfe;

-- Roles belong to the cluster, so every database made from this script shares one.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'quila_user') THEN
        CREATE ROLE quila_user NOLOGIN;
    END IF;
END
$$;

-- The ERP writes dates as dd/mm/yyyy; ISO output keeps what the client reads unambiguous.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET datestyle = %L', current_database(), 'ISO, DMY');
END
$$;
SET datestyle = 'ISO, DMY';

CREATE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;

-- Server clock as the ERP stores it: whole seconds, truncated, no time zone.
CREATE FUNCTION quila.sysdate() RETURNS timestamp(0) without time zone
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$ SELECT date_trunc('second', statement_timestamp())::timestamp(0) without time zone $$;

-- The ERP user of the session: the login (not the role enabled with SET ROLE), in upper case as
-- the ERP keeps user names (Oracle folds unquoted names to upper case).
CREATE FUNCTION quila.usuario() RETURNS varchar
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$ SELECT upper(session_user::text)::varchar $$;

-- The session settings the module needs, run when it takes the session over. JIT compilation is
-- off: the searches cost enough to trigger it, it took 250-500 ms of compiling per search, and their
-- time is in joins, sorts and text formatting, which compiled expressions shorten little.
CREATE FUNCTION quila.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('intervalstyle', 'postgres', false);
    PERFORM set_config('jit', 'off', false);
END
$$;
